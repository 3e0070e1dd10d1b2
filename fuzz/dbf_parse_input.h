#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "support/storage/dbf_layout.h"
#include "support/storage/errors.h"
#include "support/storage/record_check.h"
#include "support/storage/record_view.h"
#include "support/storage/table_check.h"

namespace zup::fuzzing {

// Decodes every field of every record; the checks of the open have passed, so nothing may fail.
inline void decodeRecords(std::string_view records, const support::storage::TableHeader& header,
                          const std::string& file) {
    using namespace support;
    std::uint32_t recno = 1;
    for (std::size_t at = 0; at < records.size(); at += header.recordLength, ++recno) {
        const RecordView view(header.fields, records.substr(at, header.recordLength), recno, file);
        for (std::size_t f = 0; f < header.fields.size(); ++f) {
            const int i = static_cast<int>(f);
            switch (header.fields[f].type) {
                case 'N':
                case 'F':
                    view.amount(i);
                    view.number(i);
                    break;
                case 'D':
                    view.date(i);
                    break;
                case 'L':
                    view.logical(i);
                    break;
                default:
                    view.text(i);
            }
        }
    }
}

// Reads `bytes` as a whole table file the way opening an account's table would: the header, the
// end of the file, every record's flag and values; then decodes every field as browsing would.
// Damage must come out of the checks as the corruption error, nothing else; a record that passed
// them and still does not decode throws std::logic_error. Returns the number of records read.
inline std::uint32_t parseTableBytes(std::string_view bytes) {
    using namespace support;
    const std::string file = "FUZZ.DBF";
    const std::uint32_t stated = bytes.size() >= 12 ? storage::statedHeaderLength(bytes) : 0;
    const std::string_view head = bytes.substr(0, std::max<std::size_t>(stated, 12));
    const storage::TableHeader header = storage::parseHeader(head, bytes.size(), file);
    storage::checkTail(header, bytes.size(), file);
    const std::uint32_t count = std::min<std::uint32_t>(header.recordCount, 4096);
    const std::string_view records =
        bytes.substr(header.headerLength, std::size_t{count} * header.recordLength);
    storage::RecordCheck(header.fields, file)(records);
    try {
        decodeRecords(records, header, file);
    } catch (const DbError& error) {
        throw std::logic_error("a checked record does not decode: " + std::string(error.what()));
    }
    return count;
}

}  // namespace zup::fuzzing
