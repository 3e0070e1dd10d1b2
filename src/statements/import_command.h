#pragma once

#include <optional>
#include <string>

#include "statements/cell_grid.h"
#include "statements/column_mapping.h"
#include "statements/import_plan.h"
#include "statements/import_progress.h"
#include "statements/statement_row.h"
#include "support/storage/work_area.h"
#include "support/user_port.h"

namespace zup::statements {

// Where the user looks at an import before it is written: every row with its status and
// reason, a category and a choice per row that may be changed through the plan, the totals and
// the balance the account would have. True to write the chosen rows; false writes nothing.
class ImportReview {
  public:
    virtual ~ImportReview() = default;
    virtual bool confirm(ImportPlan& plan, Amount balanceBefore) = 0;
    // What the columns of a sheet no bank layout fits hold, as the user says; nothing when the
    // user gives up.
    virtual std::optional<ColumnMapping> mapColumns(const CellGrid& grid) = 0;
};

// "Importa movimenti...": asks for a statement file, reads it as `readAccountStatement` does,
// plans its rows against the account open in `area`, lets the user review them and writes the
// chosen ones under one lock and one commit; a statement of another account is looked at only
// when the user says so, and the columns the user set for an unknown file are kept with the
// import. `progress` shows how far the reading and the writing have got; the user stopping it
// writes nothing. True when movements were written.
bool IMPORTA(support::WorkArea& area, const std::string& basePath, ImportReview& review,
             ImportProgress& progress);

// A statement read for an account, with the columns the user set for it when no bank layout or
// mapping the account keeps fitted the file: not kept yet, that is for the caller to do.
struct AccountStatement {
    Statement statement{};
    std::optional<ColumnMapping> mapping{};
};

// The statement in `file`, read for the account at `basePath`: by a bank layout, else by a
// mapping the account keeps, else by the columns the user sets through `review`. `progress` is
// told how far the reading has got and is left open for the work that follows, unless the
// reading fails. Nothing when the user stopped it or gave up, or, after the user has been told
// why, when the file cannot be read.
std::optional<AccountStatement> readAccountStatement(const std::string& basePath,
                                                     const std::string& file, ImportReview& review,
                                                     ImportProgress& progress);

// Whether the user goes on with the statement of another account (`warning`, empty when it is
// this account's), asked with `question`; No is the default.
bool otherAccountAccepted(const std::string& warning, const char* question);

// The file dialog that asks for a bank statement, with its title.
support::FileDialogRequest statementDialog(const char* title);

}  // namespace zup::statements
