#pragma once

#include <string>
#include <string_view>

namespace zup::reports {

// The fixed-pitch texts the result dialogs show and memo printing prints: lines separated by
// CR LF.
inline constexpr std::string_view kLineBreak = "\r\n";

// The text without its first two lines (the column heading and the rule), which the printed
// page header repeats; empty when nothing follows them.
std::string_view withoutHeading(std::string_view text);

// A date field as these texts show it: dd/mm/yyyy, or blanks of that width when the date is
// empty. Taken from the stored digits "YYYYMMDD", which the open of the account has checked:
// a report writes one for each of its lines.
void appendShownDate(std::string& out, std::string_view stored);

}  // namespace zup::reports
