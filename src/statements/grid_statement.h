#pragma once

#include "statements/bank_layouts.h"
#include "statements/cell_grid.h"
#include "statements/column_mapping.h"
#include "statements/statement_row.h"

namespace zup::statements {

// The rows of a sheet under the header row of the first known bank layout found in it (the
// one with most columns when several fit a row). Throws StatementError when no layout fits.
Statement statementFromGrid(const CellGrid& grid);

// The rows under `headerRow` read by `layout`: blank rows and repeated header rows are left
// out, as are title rows (one cell), which switch to the pending rows at a title naming the
// operations "non contabilizzate" and back at one naming them "contabilizzate".
Statement statementFromGrid(const CellGrid& grid, const BankLayout& layout, std::size_t headerRow);

// The rows under the mapping's header row, read as it says, alike. Throws StatementError when
// the grid lacks that header row.
Statement statementFromGrid(const CellGrid& grid, const ColumnMapping& mapping);

inline constexpr const char* kUnknownLayoutMessage =
    "Il file non è un estratto conto riconosciuto:;non contiene le colonne di nessuna banca "
    "nota.";
// The layout of a statement read by the user's mapping, as shown to the user.
inline constexpr const char* kMappedLayoutName = "colonne impostate";

}  // namespace zup::statements
