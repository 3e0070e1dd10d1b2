#pragma once

#include <optional>
#include <string>

#include "statements/cell_grid.h"
#include "statements/column_mapping.h"
#include "statements/import_plan.h"
#include "statements/import_progress.h"
#include "support/storage/work_area.h"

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

// "Importa movimenti...": asks for a statement file, reads it (by a bank layout, else by a
// mapping of the account, else by the columns the user sets, a mapping then kept in the
// account), plans its rows against the account open in `area`, lets the user review them and writes
// the chosen ones under one lock and one commit. `progress` shows how far the reading and the
// writing have got; the user stopping it writes nothing. True when movements were written.
bool IMPORTA(support::WorkArea& area, const std::string& basePath, ImportReview& review,
             ImportProgress& progress);

}  // namespace zup::statements
