#pragma once

#include <optional>
#include <string>

#include "statements/column_mapping.h"
#include "statements/import_memory.h"
#include "statements/import_plan.h"
#include "statements/import_progress.h"
#include "statements/import_settling.h"
#include "statements/statement_row.h"
#include "support/storage/work_area.h"

namespace zup::statements {

// The import of `statement` into the account open in `area`, every row planned against the
// account's categories, rules, import memory and movements; the plan warns when the file names
// another account than the account's IBAN. Nothing when the user has been told
// why it cannot be done (empty or unreadable category table, unreadable settings file). With
// `progress`, tells it how far the look through the movements has got; ImportCancelled when the
// user stops it.
std::optional<ImportPlan> planImport(support::WorkArea& area, const std::string& basePath,
                                     const Statement& statement,
                                     ImportProgress* progress = nullptr);

// How an import's writing ended.
enum class ImportOutcome {
    Failed,                // nothing written, after the user has been told why
    Written,               // the movements are in the table and their rows remembered
    WrittenNotRemembered,  // the movements are in, but the last write of the memory failed
};

// Writes the chosen rows as movements, all under one lock and one commit, and remembers them in
// the account's import memory: before the commit, marked pending, and confirmed after it, so
// that a crash in between never brings them back as new rows or as probable duplicates of
// themselves (see import_journal.h). The account keeps the statement's currency then, and `mapping`
// (the columns the user set for a file no bank layout fits; kept too when no row is chosen), so
// that a mapping proves itself on an import before it reads the next files. Failed, after the user
// has been told, when the drive checks or the write failed: no movement was then counted in the
// table, and the rows are not remembered nor the mapping kept. With `progress`, tells it how many
// rows have been written; when the user stops it before the commit, nothing is written and it is
// Failed too. When the journal or the settings file cannot be written after the commit, the
// user is told that the movements are in and only the memory was not updated: a block left
// pending in the journal is settled by the next open or import, which then knows the rows as
// imported.
ImportOutcome importChosenRows(support::WorkArea& area, const std::string& basePath,
                               const ImportPlan& plan, ImportProgress* progress = nullptr,
                               const ColumnMapping* mapping = nullptr);
// The same: true when the movements are in the table.
bool writeImport(support::WorkArea& area, const std::string& basePath, const ImportPlan& plan,
                 ImportProgress* progress = nullptr, const ColumnMapping* mapping = nullptr);

// The column mappings the account keeps for statements no bank layout fits. Throws
// support::AbortSignal, after the user has been told, when its settings file cannot be read.
std::vector<ColumnMapping> accountMappings(const std::string& basePath);
// Keeps a mapping in the account's settings file, in place of one with the same header. False,
// after the error handler has told the user, when the file could not be read or written.
bool keepAccountMapping(const std::string& basePath, const ColumnMapping& mapping);

// The live movements of the table that a booked row of the statement could be a duplicate of:
// an amount of the statement on a day within reach of its days, or, for a cheque, any day
// before its last.
AccountMovements accountMovements(const support::WorkArea& area, const Statement& statement,
                                  ImportProgress* progress = nullptr);

}  // namespace zup::statements
