#pragma once

#include <string>
#include <utility>
#include <vector>

#include "statements/cell_grid.h"

namespace zup::statements {

// The sheets of an old Excel workbook (BIFF, an OLE2 compound file) at `path`, read with
// libfreexl, by name in workbook order: texts as they are, numbers with a decimal comma, dates
// as "dd/mm/yyyy". Throws StatementError when the file cannot be read as a workbook.
std::vector<std::pair<std::string, CellGrid>> readXlsSheets(const std::string& path);

}  // namespace zup::statements
