#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "statements/cell_grid.h"

namespace zup::statements {

// The worksheets of an old Excel workbook (Excel 5 to 2003: BIFF5 or BIFF8 in an OLE2 compound
// file), by name in workbook order: texts as they are, numbers with a decimal comma, numbers
// formatted as dates as "dd/mm/yyyy". Each grid is as large as the cells it holds. Throws
// StatementError when the file is damaged, encrypted, of an older Excel, or holds more cells or
// text than any statement (the whole workbook counts, a shared string once for each cell).
std::vector<std::pair<std::string, CellGrid>> readXlsSheets(std::string_view bytes);

}  // namespace zup::statements
