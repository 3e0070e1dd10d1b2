#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "statements/cell_grid.h"

namespace zup::statements {

// The sheets of an XLSX workbook, by name in workbook order, each as a grid of text: shared and
// inline strings as they are, numbers with a decimal comma, and numbers formatted as dates as
// "dd/mm/yyyy". Throws StatementError when the file is not a readable workbook.
std::vector<std::pair<std::string, CellGrid>> readXlsxSheets(std::string_view bytes);

// A spreadsheet day number (days from 30/12/1899, fractions being the time) as "dd/mm/yyyy";
// a plain number as text with a decimal comma and no grouping.
std::string spreadsheetDateText(double serial);
std::string spreadsheetNumberText(double value);

}  // namespace zup::statements
