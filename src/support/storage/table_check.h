#pragma once

// What the header alone cannot tell about a table: whether its file ends where the counted
// records do.

#include <cstdint>
#include <string>

#include "support/storage/dbf_layout.h"

namespace zup::support::storage {

// The bytes of a `fileSize`-byte file after the counted records: at most what one append cut
// short leaves, or anything while the header says several appends were underway. Throws the
// corruption error naming `file` for more.
void checkTail(const TableHeader& header, std::uint64_t fileSize, const std::string& file);

}  // namespace zup::support::storage
