#pragma once

#include <string>

#include "statements/cell_grid.h"
#include "statements/column_mapping.h"
#include "statements/statement_row.h"

namespace zup::statements {

// The rows of a sheet under the header row recognised by its captions (header_recognition.h),
// named after the bank whose export it is when its captions tell. Blank rows, repeated header
// rows and rows with nothing of a movement are left out, as are title rows (one cell), which
// switch to the pending rows at a title naming the operations "non contabilizzate" and back at
// one naming them "contabilizzate". Balances and totals, wherever their phrase stands, and the
// rows with a figure but no day under the last movement, are kept as such, never as movements.
// Throws StatementError when no row is such a header.
Statement statementFromGrid(const CellGrid& grid);

// The rows of the mapping's file, read as it says, alike. Throws StatementError when the grid
// is not a file of that mapping.
Statement statementFromGrid(const CellGrid& grid, const ColumnMapping& mapping);

inline constexpr const char* kUnknownLayoutMessage =
    "Il file non è un estratto conto riconosciuto:;non contiene le colonne di nessuna banca "
    "nota.";
// The layout of a statement read by the user's mapping, as shown to the user.
inline constexpr const char* kMappedLayoutName = "colonne impostate";

// A statement as headings name it: "Estratto conto BancoPosta", and for the user's mapping
// "Estratto conto con colonne impostate".
std::string statementTitle(const std::string& layout);

}  // namespace zup::statements
