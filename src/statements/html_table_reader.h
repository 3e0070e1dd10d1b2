#pragma once

#include <string_view>

#include "statements/cell_grid.h"

namespace zup::statements {

// The rows of every table of an HTML page (the ".xls" some banks send is one), one after the
// other: each tr a row, each td or th a cell, its text with the tags inside removed, blanks
// collapsed and character references decoded. Nested tables add their own rows.
CellGrid readHtmlTables(std::string_view text);

}  // namespace zup::statements
