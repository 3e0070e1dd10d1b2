#pragma once

// What can be saved of a movement table the open refuses: the records that read, and apart the
// ones that do not, each with its number, so that nothing of the file is lost.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/storage/dbf_layout.h"

namespace zup::accounts {

struct RejectedRecord {
    std::uint32_t recno = 0;
    std::string bytes{};  // the record's bytes, flag first; a record cut short is padded
};

struct SalvagedTable {
    std::string header{};  // the table's header as it is in the file
    std::vector<support::storage::Field> fields{};
    std::uint32_t recordLength = 0;
    std::string kept{};  // the live records that read, back to back, in file order
    std::uint32_t keptCount = 0;
    std::vector<RejectedRecord> rejected{};
    // The open refuses the table: a record that does not read, a count the file does not hold,
    // or more records past the count than an append cut short leaves.
    bool damaged = false;
};

// Reads a table's file whole from its bytes. A record past the count is taken as one of the
// table only when the open would refuse what lies there (the count then lost records); one
// holding nothing but blanks is no record. Deleted records that read go, as at the open.
// Throws the corruption error naming `file` when the header itself cannot be read.
SalvagedTable salvageTable(std::string_view bytes, const std::string& file);

// The fields can hold the movements of an account (the open's own field check, for a table it
// cannot open).
bool holdsMovements(const std::vector<support::storage::Field>& fields);

}  // namespace zup::accounts
