#pragma once

// Our own index file: every order of one index file, written whole.
//
//   OFFSET  SIZE  DESCRIPTION
//   0       8     magic "ZUPIDX1" followed by 0x1A
//   8       8     checksum of every byte from offset 16 to the end: FNV-1a 64 over little-endian
//                 8-byte words, the last few bytes one at a time
//   16      4     number of records of the table when the file was written
//   20      4     number of orders
//   24      ...   the orders, back to back:
//
//   SIZE    DESCRIPTION
//   2 + n   order name (length, bytes)
//   2 + n   key text
//   2 + n   stored condition text ("!DELETED()" or empty)
//   1       1 = unique
//   1       1 = derived: the order follows from the table, key and condition alone, and no
//           entries follow (e is 0xFFFFFFFF when the order was written before it was filled)
//   2       key width w in bytes
//   4       number of entries e
//   e*(w+4) entries in order: key bytes, record number
//
// Numbers are little-endian. Nothing else reads the file; it never outlives the run that built
// it, but what is read back is still checked against the table entry by entry.

#include <cstdint>
#include <string>
#include <vector>

#include "support/storage/order.h"

namespace zup::support::storage {

struct IndexFile {
    std::string path{};
    std::vector<Order> orders{};
    std::uint64_t writtenAt = 0;  // sum of the orders' change counters when last written

    std::uint64_t changeMark() const;
    bool dirty() const { return changeMark() != writtenAt; }
    // Writes the file whole, as a new file of the program's own (OpenMode::CreateNew). Throws
    // DbError on a file error, leaving no file behind.
    void write(Table& table);
    // Reads and checks a file. Throws the corruption error naming the file when its bytes, or any
    // entry, disagree with the format or with the table; file errors otherwise.
    static IndexFile read(const std::string& path, Table& table);
};

}  // namespace zup::support::storage
