#pragma once

#include <string>
#include <string_view>

#include "support/date.h"

namespace zup::reports {

// The fixed-pitch texts the result dialogs show and memo printing prints: lines separated by
// CR LF.
inline constexpr std::string_view kLineBreak = "\r\n";

// The text without its first two lines (the column heading and the rule), which the printed
// page header repeats; empty when nothing follows them.
std::string_view withoutHeading(std::string_view text);

// A date as these texts show it: dd/mm/yyyy, or blanks of that width when the date is empty.
void appendShownDate(std::string& out, support::Date date);

}  // namespace zup::reports
