#pragma once

// What the header alone cannot tell about a table: whether its file ends where the counted
// records do.

#include <cstdint>
#include <string>
#include <string_view>

#include "support/storage/dbf_layout.h"
#include "support/storage/file_layer.h"

namespace zup::support::storage {

// The bytes after the counted records: nothing, the end mark, or what an append cut short
// leaves. Throws the corruption error naming `file` for anything else.
void checkTail(std::string_view tail, const TableHeader& header, const std::string& file);
// The same, reading the end of the open table file of `fileSize` bytes.
void checkTail(FileHandle& file, const TableHeader& header, std::uint64_t fileSize);

}  // namespace zup::support::storage
