#include "accounts/table_salvage.h"

#include <algorithm>
#include <limits>

#include "accounts/account_files.h"
#include "support/storage/errors.h"
#include "support/storage/record_check.h"
#include "support/text.h"

namespace zup::accounts {

namespace {

using support::storage::Field;

char kindOf(char type) {
    return type == 'F' ? 'N' : type;
}

bool empty(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) {
        return c == ' ' || c == '\0' || c == static_cast<char>(support::storage::kEndOfFile);
    });
}

// The records the file holds after the header: the counted ones, and those past the count when
// the open would refuse them. `countLost` is set when the open would refuse.
std::string_view recordBytes(std::string_view bytes, const support::storage::TableHeader& h,
                             bool& countLost) {
    std::string_view records = bytes.substr(std::min<std::size_t>(h.headerLength, bytes.size()));
    const std::uint64_t counted = std::uint64_t{h.recordCount} * h.recordLength;
    countLost = records.size() < counted ||
                (!h.appendUnderway && records.size() - counted > h.recordLength + 1);
    if (!countLost) return records.substr(0, counted);
    if (records.size() % h.recordLength != 0 &&
        records.back() == static_cast<char>(support::storage::kEndOfFile))
        records.remove_suffix(1);
    return records;
}

}  // namespace

SalvagedTable salvageTable(std::string_view bytes, const std::string& file) {
    if (bytes.size() < support::storage::kFixedHeaderSize + 1)
        throw support::corruptionError(file, "short header");
    // The header alone is checked here: the file's size is what the records tell apart.
    const support::storage::TableHeader h = support::storage::parseHeader(
        bytes.substr(
            0, std::min<std::size_t>(bytes.size(), support::storage::statedHeaderLength(bytes))),
        std::numeric_limits<std::uint64_t>::max(), file);
    SalvagedTable table;
    table.header = std::string(bytes.substr(0, h.headerLength));
    table.fields = h.fields;
    table.recordLength = h.recordLength;
    bool countLost = false;
    const std::string_view records = recordBytes(bytes, h, countLost);
    table.damaged = countLost;
    const support::storage::RecordCheck check(h.fields, file);
    std::uint32_t recno = 1;
    for (std::size_t at = 0; at < records.size(); at += h.recordLength, ++recno) {
        const std::string_view record = records.substr(at, h.recordLength);
        if (recno > h.recordCount && empty(record)) continue;
        try {
            if (record.size() == h.recordLength && check.checkLive(record, recno)) {
                table.kept += record;
                ++table.keptCount;
            }
        } catch (const support::DbError&) {
            table.rejected.push_back({recno, std::string(record)});
        }
        if (record.size() < h.recordLength) {
            table.rejected.push_back({recno, std::string(record)});
            table.rejected.back().bytes.resize(h.recordLength, ' ');
        }
    }
    table.damaged = table.damaged || !table.rejected.empty();
    return table;
}

bool holdsMovements(const std::vector<Field>& fields) {
    return std::all_of(movementFields().begin(), movementFields().end(),
                       [&](const support::storage::FieldSpec& needed) {
                           return std::any_of(fields.begin(), fields.end(), [&](const Field& f) {
                               return support::sameTextIgnoringCase(f.name, needed.name) &&
                                      kindOf(f.type) == kindOf(needed.type) &&
                                      f.width >= needed.width &&
                                      (kindOf(needed.type) != 'N' || f.decimals == needed.decimals);
                           });
                       });
}

}  // namespace zup::accounts
