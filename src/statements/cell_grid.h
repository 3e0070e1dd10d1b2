#pragma once

#include <string>
#include <vector>

namespace zup::statements {

// A sheet of a spreadsheet, a CSV file or an HTML table: rows of cells as UTF-8 text, in
// file order. Rows may differ in length; a missing cell reads as empty.
using CellRow = std::vector<std::string>;
using CellGrid = std::vector<CellRow>;

}  // namespace zup::statements
