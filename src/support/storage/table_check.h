#pragma once

// What the header alone cannot tell about a table: whether its file ends where the counted
// records do, and whether every record holds a deletion flag and values that the readers of its
// fields decode.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/storage/dbf_layout.h"
#include "support/storage/file_layer.h"

namespace zup::support::storage {

// The bytes after the counted records: nothing, the end mark, or what an append cut short
// leaves. Throws the corruption error naming `file` for anything else.
void checkTail(std::string_view tail, const TableHeader& header, const std::string& file);
// The same, reading the end of the open table file of `fileSize` bytes.
void checkTail(FileHandle& file, const TableHeader& header, std::uint64_t fileSize);

// Checks records of one table: a flag blank or "*", and numeric and date fields whose bytes are
// values (see validNumber, validDate). Text and logical fields take any byte.
class RecordCheck {
  public:
    RecordCheck(const std::vector<Field>& fields, std::string file);
    // `records` holds whole records back to back, the first being record `first`. Throws the
    // corruption error naming the file at the first record that fails.
    void operator()(std::string_view records, std::uint32_t first = 1) const;

  private:
    struct ValueField {
        std::size_t offset = 0;
        std::size_t width = 0;
        bool date = false;
    };
    std::vector<ValueField> fields_;
    std::size_t recordLength_ = 0;
    std::string file_;
};

}  // namespace zup::support::storage
