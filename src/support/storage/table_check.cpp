#include "support/storage/table_check.h"

#include <algorithm>

#include "support/storage/errors.h"

namespace zup::support::storage {

void checkTail(std::string_view tail, const TableHeader& header, const std::string& file) {
    if (tail.empty() || tail == std::string_view("\x1a", 1)) return;
    // An append writes a blank record and the end mark over the old end mark, then the count: a
    // process that dies in between leaves that blank record, whole or in part, past the count.
    // It is not part of the table, and the next append writes over it. Anything else there is
    // a count that lost records, or bytes that are no table's.
    const std::size_t record = header.recordLength;
    const bool endMarked =
        tail.size() == record + 1 && tail.back() == static_cast<char>(kEndOfFile);
    const std::string_view body = endMarked ? tail.substr(0, record) : tail;
    if (body.size() > record || body.find_first_not_of(' ') != std::string_view::npos)
        throw corruptionError(file, "bytes after the last record");
}

void checkTail(FileHandle& file, const TableHeader& header, std::uint64_t fileSize) {
    const std::uint64_t end =
        header.headerLength + std::uint64_t{header.recordCount} * header.recordLength;
    // One byte more than any append leaves is enough to refuse a longer tail.
    const std::uint64_t length = std::min<std::uint64_t>(fileSize - end, header.recordLength + 2);
    std::string tail(static_cast<std::size_t>(length), '\0');
    tail.resize(file.readAt(end, tail.data(), tail.size()));
    checkTail(tail, header, file.path());
}

}  // namespace zup::support::storage
