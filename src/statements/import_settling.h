#pragma once

#include <string>

#include "statements/import_memory.h"
#include "statements/statement_row.h"
#include "support/ini_file.h"
#include "support/storage/work_area.h"

namespace zup::statements {

// The account's import memory as far as `statement` can meet it: the rows of its keys and the
// movements of its amounts, from the import journal and from the settings file of earlier
// versions. The rows of an import a crash left pending count when their movements reached the
// table open in `area`, and not when they did not; nothing is written (that is for the holder
// of the table's lock, see settleJournal). Throws support::AbortSignal, after the user has been
// told, when the journal cannot be read.
ImportMemory settledMemory(const support::IniDocument& settings, const support::WorkArea& area,
                           const std::string& basePath, const Statement& statement);

// Settles in the import journal the import a crash left pending, by the table open in `area`
// under its lock or exclusively. Returns 0 or the errno of the read or write that failed.
int settleJournal(const support::WorkArea& area, const std::string& basePath);

// Moves the rows the settings file of an earlier version holds to the import journal, the
// import a crash left pending there settled by `area` first; under the table's lock. `settings`
// loses them once the journal has them: the caller writes it. False, after the user has been
// told, when the journal could not be written.
bool moveRowsToJournal(const support::WorkArea& area, const std::string& basePath,
                       support::IniDocument& settings);

// The live movements of the table with one of those days and amounts.
std::uint32_t liveMatching(const support::WorkArea& area,
                           const std::vector<std::pair<Date, Amount>>& movements);

// Settles the import a crash left pending, in the account just opened exclusively in `area`,
// before anything (a pack) changes its table: in the journal, and in the settings file of an
// earlier version. Quick when nothing is pending; when a file cannot be read or written it is
// left for the next open or import.
void settleInterruptedImport(const support::WorkArea& area, const std::string& basePath);

}  // namespace zup::statements
