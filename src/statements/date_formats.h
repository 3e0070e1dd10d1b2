#pragma once

#include <string_view>

namespace zup::statements {

// A spreadsheet's number format shows a date when its code has day, month or year letters
// outside quoted text and brackets (colours, conditions, elapsed time).
bool isDateFormatCode(std::string_view code);

// The formats every spreadsheet program knows by number alone that show dates.
bool isBuiltInDateFormat(int id);

}  // namespace zup::statements
