#include "support/storage/table_check.h"

#include "support/storage/errors.h"

namespace zup::support::storage {

void checkTail(const TableHeader& header, std::uint64_t fileSize, const std::string& file) {
    // An append writes its record and the end mark before the count that takes it in: a process
    // or a machine that stops in between leaves them, whole or in part, and what a power cut
    // kept of their pages may be anything. They are not part of the table, and the next append
    // writes over them. Longer tails come from a list of appends under one commit, which marks
    // the header first; without the mark they are a count that lost records.
    if (header.appendUnderway) return;
    const std::uint64_t end =
        header.headerLength + std::uint64_t{header.recordCount} * header.recordLength;
    if (fileSize - end > std::uint64_t{header.recordLength} + 1)
        throw corruptionError(file, "bytes after the last record");
}

}  // namespace zup::support::storage
