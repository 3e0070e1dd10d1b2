#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "accounts/base_path.h"
#include "statements/import_memory.h"
#include "statements/statement_row.h"

namespace zup::statements {

// The rows an account has imported, in a file of their own beside its table (base.IMP): the
// commands that do not import never read it, an import reads it once as a stream, keeping only
// what its statement can meet, and adds its rows at the end instead of rewriting what is there.
// Kept in the settings, the rows of years of imports would be read by every command.
//
// The file is lines of text, one block per import:
//   IMPORTAZIONE;RIGHE=<rows>;PRESENTI=<live movements of their days and amounts before them>
//   <key>;<AAAAMMGG>;<amount>          one line per row
//   FATTO
// The block is written and synced before the import's commit, and "FATTO" after it: a last
// block without it is pending, and the table then says whether its movements are in it (the
// block is closed) or not (it is cut off). Blocks are only ever added, closed or cut off under
// the table's lock or its exclusive open, so that no two processes write it at once.
using accounts::importJournalFile;

// What an import reads of the journal: the rows of its statement's keys, and the count of the
// movements whose amounts it holds up to its last day (the duplicate test asks no other).
struct JournalFilter {
    std::unordered_set<std::string> keys{};
    std::unordered_set<std::int64_t> cents{};
    Date lastDay{};

    static JournalFilter of(const Statement& statement);
};

// An import whose commit may not have happened: the last block, not closed.
struct PendingBlock {
    off_t start = 0;     // where its first line begins
    off_t cleanEnd = 0;  // past its last whole line
    bool whole = false;  // every row it announces is there
    std::uint32_t before = 0;
    std::vector<ImportMemory::Remembered> rows{};
};

// Reads the journal into `memory` (the closed blocks; only what `filter` wants, everything
// without one). Nothing is read of a journal not there. Returns the pending block, if any, which
// the caller settles: false when the file cannot be read (errno set).
bool readJournal(const std::string& path, const JournalFilter* filter, ImportMemory& memory,
                 std::optional<PendingBlock>& pending);
// Puts in `memory` what `filter` wants of `rows` (all without one).
void keepJournalRows(const JournalFilter* filter, const std::vector<ImportMemory::Remembered>& rows,
                     ImportMemory& memory);
// Whether the journal ends with a closed block (or is empty or not there): read from its end,
// so that opening an account costs nothing for an import memory of any size.
bool journalSettled(const std::string& path);

// Adds the rows of an import about to be committed as a pending block, synced; `start` is where
// it begins. Returns 0 or the errno of the failure (the block then cut off again).
int beginJournalBlock(const std::string& path, const std::vector<ImportMemory::Remembered>& rows,
                      std::uint32_t before, off_t& start);
// Closes the pending block: its movements are in the table. Cuts a torn line off first.
int closeJournalBlock(const std::string& path, off_t cleanEnd);
// Closes the pending block wherever it ends: the import that wrote it has just committed.
int closeJournalBlock(const std::string& path);
// Cuts the journal back to `start`: the movements of the block there were not written.
int cutJournal(const std::string& path, off_t start);

}  // namespace zup::statements
