#include "accounts/rejects_table.h"

#include <set>

#include "support/storage/errors.h"

namespace zup::accounts {

namespace {

using support::storage::Field;

constexpr int kNumberWidth = 10;

std::vector<Field> rejectsFields(const SalvagedTable& salvaged) {
    std::vector<Field> fields = salvaged.fields;
    fields.push_back({"NUMERO", 'N', kNumberWidth, 0, static_cast<int>(salvaged.recordLength)});
    return fields;
}

bool sameFields(const std::vector<Field>& a, const std::vector<Field>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].type != b[i].type || a[i].width != b[i].width ||
            a[i].decimals != b[i].decimals)
            return false;
    return true;
}

std::string rejectRecord(const RejectedRecord& rejected) {
    std::string record = rejected.bytes;
    if (record[0] != '*') record[0] = ' ';
    const std::string number = std::to_string(rejected.recno);
    record += std::string(kNumberWidth - number.size(), ' ') + number;
    return record;
}

// The records of an earlier side table; nullopt when it is not one of these fields.
std::optional<std::string> existingRecords(std::string_view existing, const std::string& name,
                                           const std::vector<Field>& fields) {
    if (existing.empty()) return std::string();
    try {
        const support::storage::TableHeader h =
            support::storage::parseHeader(existing, existing.size(), name);
        if (!sameFields(h.fields, fields)) return std::nullopt;
        return std::string(
            existing.substr(h.headerLength, std::size_t{h.recordCount} * h.recordLength));
    } catch (const support::DbError&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> rejectsTableBytes(const SalvagedTable& salvaged,
                                             std::string_view existing,
                                             const std::string& existingName) {
    const std::vector<Field> fields = rejectsFields(salvaged);
    std::optional<std::string> records = existingRecords(existing, existingName, fields);
    if (!records) return std::nullopt;
    const std::size_t length = salvaged.recordLength + kNumberWidth;
    std::set<std::string, std::less<>> held;
    for (std::size_t at = 0; at + length <= records->size(); at += length)
        held.insert(records->substr(at, length));
    for (const RejectedRecord& rejected : salvaged.rejected) {
        std::string record = rejectRecord(rejected);
        if (held.insert(record).second) *records += record;
    }
    std::string bytes =
        support::storage::buildHeader(fields, static_cast<std::uint32_t>(records->size() / length));
    bytes += *records;
    bytes += static_cast<char>(support::storage::kEndOfFile);
    return bytes;
}

}  // namespace zup::accounts
