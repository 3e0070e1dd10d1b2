#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/amount.h"
#include "support/date.h"

namespace zup::statements {

// How the numeric dates of a file put their day and month.
enum class DateOrder { DayFirst, MonthFirst };

// A date as banks write it in their files: "13/01/2026", "13.01.26", "13-01-2026",
// "2026-01-13" (a time after it is ignored), "13 gennaio 2026", or a spreadsheet day number
// ("46035" or "46035.5"). Two-digit years mean 1980 to 2079. nullopt when it is none of those,
// or a day out of the statements' years.
std::optional<support::Date> readDate(std::string_view cell, DateOrder order);

// A date as XML and OFX write it: "2026-01-13", with a time or a zone after it or not; nothing
// for any other writing ("26-01-05").
std::optional<support::Date> readIsoDate(std::string_view cell);

// The years a statement's day may fall in: those the program's two-digit years name. A day out
// of them ("0001-01-01", "9999-12-31", a figure taken for a day number) is no statement's.
inline constexpr int kFirstStatementYear = 1980;
inline constexpr int kLastStatementYear = 2079;
bool isStatementDay(support::Date date);

// The day and month order of a column of dates: month first only when some date can only be
// read that way ("12/31/2026") and none only the other way.
DateOrder dateOrderOf(const std::vector<std::string_view>& cells);

// How a file writes its figures.
enum class DecimalMark { Comma, Point };

// An amount as banks write it: "-4.270,00", "1.234,5", "+8,12", "-12.50", "1,234.50 EUR",
// "(8,12)" for a negative figure, a currency sign or code around it, "374.830000000" (zeros past
// the cents are no precision). A grouping mark stands only before three digits. nullopt when it
// is not such a figure, or when it has digits past the cents that are not zeros.
std::optional<support::Amount> readAmount(std::string_view cell, DecimalMark mark);
// Why readAmount gave nothing, for the user: "importo con frazioni di centesimo: ...",
// "importo non leggibile: ..." or "importo mancante".
std::string amountProblem(std::string_view cell, DecimalMark mark);

// The decimal mark a column of figures uses: the later of the two marks when a figure has
// both; a comma anywhere, or points only ever before three digits ("1.500"); else a point.
DecimalMark decimalMarkOf(const std::vector<std::string_view>& cells);

// A description as one line: every run of white space (tabs and line breaks included) becomes
// one blank, with none at either end.
std::string collapsedBlanks(std::string_view utf8);

}  // namespace zup::statements
