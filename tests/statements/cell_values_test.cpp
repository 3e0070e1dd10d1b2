/*
 * Tests the readers that turn statement cell text into values. readDate and readIsoDate make
 * dates, readAmount makes cent amounts under a given DecimalMark, and amountProblem words the
 * refusals. dateOrderOf and decimalMarkOf pick a date order and decimal mark from all the texts of
 * a column, which the readers then use. collapsedBlanks tidies descriptions. Each table-driven
 * test streams the case's text on failure, so the failing input is named.
 */
#include "statements/cell_values.h"

#include <gtest/gtest.h>

#include <optional>

namespace zup::statements {
namespace {

using support::Amount;
using support::Date;

// One readDate case: the cell text, the order slashed dates are read in, and the expected day, or
// nullopt when the text must be refused.
struct DateCase {
    const char* text;
    DateOrder order;
    std::optional<Date> expected;
};

// Dereferences fromYmd's optional without a check, so only real calendar days may be passed here.
Date day(int y, int m, int d) {
    return *Date::fromYmd(y, m, d);
}

// Two-digit years split at 80: "79" reads as 2079 and "80" as 1980. Days from 1980 through 2079
// are accepted, so 31/12/1979 is refused. A bare number is read as a spreadsheet day ("46035" is
// 13/01/2026, and its fraction is dropped), unless it falls outside those years. Trailing text is
// refused unless it is a time or a zone written as "+02:00" or "Z".
TEST(StatementCells, DatesAsBanksWriteThem) {
    const DateCase cases[] = {
        {"13/01/2026", DateOrder::DayFirst, day(2026, 1, 13)},
        {"13.01.26", DateOrder::DayFirst, day(2026, 1, 13)},
        {"02/01/79", DateOrder::DayFirst, day(2079, 1, 2)},
        {"02/01/80", DateOrder::DayFirst, day(1980, 1, 2)},
        {"01/13/2026", DateOrder::MonthFirst, day(2026, 1, 13)},
        {"2026-01-13", DateOrder::DayFirst, day(2026, 1, 13)},
        {"2026-01-13 10:22:01", DateOrder::DayFirst, day(2026, 1, 13)},
        {"2026-01-13T10:22:01Z", DateOrder::DayFirst, day(2026, 1, 13)},
        {"2017-04-01+02:00", DateOrder::DayFirst, day(2017, 4, 1)},  // a day with its zone
        {"2017-04-01Z", DateOrder::DayFirst, day(2017, 4, 1)},
        {"2017-04-01T09:30:00.000+01:00", DateOrder::DayFirst, day(2017, 4, 1)},
        {"2017-04-01+2", DateOrder::DayFirst, std::nullopt},
        {" 29 gennaio 2026 ", DateOrder::DayFirst, day(2026, 1, 29)},
        {"1 Dic 2025", DateOrder::DayFirst, day(2025, 12, 1)},
        {"24 lug 2024. 02:59:45", DateOrder::DayFirst, day(2024, 7, 24)},  // with its time
        {"24 lug 2024 pomeriggio", DateOrder::DayFirst, std::nullopt},
        {"46035", DateOrder::DayFirst, day(2026, 1, 13)},  // spreadsheet day number
        {"46035.75", DateOrder::DayFirst, day(2026, 1, 13)},
        {"31/02/2026", DateOrder::DayFirst, std::nullopt},
        {"13/01", DateOrder::DayFirst, std::nullopt},
        {"13/01/2026abc", DateOrder::DayFirst, std::nullopt},
        {"SALDO", DateOrder::DayFirst, std::nullopt},
        {"12", DateOrder::DayFirst, std::nullopt},  // a number, not a day
        {"", DateOrder::DayFirst, std::nullopt},
        {"0001-01-01", DateOrder::DayFirst, std::nullopt},  // out of the statements' years
        {"9999-12-31", DateOrder::DayFirst, std::nullopt},
        {"2958465", DateOrder::DayFirst, std::nullopt},
        {"31/12/1979", DateOrder::DayFirst, std::nullopt},
        {"31/12/2079", DateOrder::DayFirst, day(2079, 12, 31)},
    };
    // Each text is read with its own order, and any mismatch prints the text.
    for (const DateCase& c : cases)
        EXPECT_EQ(readDate(c.text, c.order), c.expected) << c.text;
}

// Only a four-digit year with two-digit month and day is taken, optionally followed by a zone or a
// time. A two-digit year, slashes or unpadded parts are refused.
TEST(StatementCells, IsoDatesOnlyWhereTheFormatWantsThem) {
    EXPECT_EQ(readIsoDate("2026-01-05"), day(2026, 1, 5));
    EXPECT_EQ(readIsoDate("2026-01-05+01:00"), day(2026, 1, 5));
    EXPECT_EQ(readIsoDate("2026-01-05T10:00:00Z"), day(2026, 1, 5));
    EXPECT_EQ(readIsoDate("26-01-05"), std::nullopt);
    EXPECT_EQ(readIsoDate("05/01/2026"), std::nullopt);
    EXPECT_EQ(readIsoDate("2026-1-5"), std::nullopt);
}

// Month first is chosen only when some date cannot be day first. "12/31/2026" has no month 31, so
// it decides. "01/02" and "02/01" fit both orders, so they stay day first, and ISO dates give no
// clue.
TEST(StatementCells, DateOrderIsMonthFirstOnlyWhenADateSaysSo) {
    EXPECT_EQ(dateOrderOf({"01/02/2026", "12/31/2026"}), DateOrder::MonthFirst);
    EXPECT_EQ(dateOrderOf({"01/02/2026", "31/12/2026"}), DateOrder::DayFirst);
    EXPECT_EQ(dateOrderOf({"01/02/2026", "02/01/2026"}), DateOrder::DayFirst);
    EXPECT_EQ(dateOrderOf({"2026-12-31"}), DateOrder::DayFirst);
}

// One readAmount case: the cell text, the decimal mark the column uses, and the amount expected or
// nullopt.
struct AmountCase {
    const char* text;
    DecimalMark mark;
    std::optional<Amount> expected;
};

// Amounts are compared in whole cents, so 12,00 is cents(1200).
Amount cents(long long c) {
    return Amount::fromCents(c);
}

// Sign may lead, trail or be parentheses, and currency marks and a no-break space are skipped.
// Digits past the cents are accepted only if they are zeros, so "374.830000000" is 37483 cents
// while "8.855" is refused. With a point mark, "8.850" is 8.85, not eight thousand. Thousands
// groups must hold exactly three digits. The mark not chosen is never a lone decimal mark. Twenty
// digits overflow and are refused.
TEST(StatementCells, AmountsAsBanksWriteThem) {
    const AmountCase cases[] = {
        {"-4.270,00", DecimalMark::Comma, cents(-427000)},
        {"-8,12", DecimalMark::Comma, cents(-812)},
        {"1.234,5", DecimalMark::Comma, cents(123450)},
        {"+1.850,00", DecimalMark::Comma, cents(185000)},
        {"8,12-", DecimalMark::Comma, cents(-812)},
        {"(8,12)", DecimalMark::Comma, cents(-812)},
        {"€ -12,00", DecimalMark::Comma, cents(-1200)},
        {"12,00 EUR", DecimalMark::Comma, cents(1200)},
        {"\xC2\xA0"
         "12,00",
         DecimalMark::Comma, cents(1200)},
        {"-650.0", DecimalMark::Point, cents(-65000)},
        {"1,234.50", DecimalMark::Point, cents(123450)},
        {"25", DecimalMark::Point, cents(2500)},
        {"374.830000000", DecimalMark::Point, cents(37483)},  // zeros past the cents
        {"-00000000001500.0000", DecimalMark::Point, cents(-150000)},
        {"8.850", DecimalMark::Point, cents(885)},
        {"1'234.50", DecimalMark::Point, cents(123450)},
        {"1.234.567,8", DecimalMark::Comma, cents(123456780)},
        {"1,234", DecimalMark::Comma, std::nullopt},  // a fraction of a cent
        {"8.855", DecimalMark::Point, std::nullopt},
        {"12.34,50", DecimalMark::Comma, std::nullopt},  // grouping before two digits
        {"1.2345", DecimalMark::Comma, std::nullopt},
        {"1,23.50", DecimalMark::Point, std::nullopt},
        {"-1.50", DecimalMark::Comma, std::nullopt},  // the other mark is no thousands mark
        {"-12.5", DecimalMark::Comma, std::nullopt},
        {"1.2.3", DecimalMark::Comma, std::nullopt},
        {"1,50", DecimalMark::Point, std::nullopt},
        {"12,3,4", DecimalMark::Comma, std::nullopt},
        {"1x2", DecimalMark::Point, std::nullopt},
        {"abc", DecimalMark::Comma, std::nullopt},
        {"-", DecimalMark::Comma, std::nullopt},
        {"", DecimalMark::Comma, std::nullopt},
        {"99999999999999999999", DecimalMark::Point, std::nullopt},
    };
    for (const AmountCase& c : cases)
        EXPECT_EQ(readAmount(c.text, c.mark), c.expected) << c.text;
}

// Three distinct messages: one quotes a figure with a fraction of a cent, one quotes unreadable
// text with its outer blanks trimmed, and one says the amount is missing when the text is empty.
TEST(StatementCells, AmountProblemTellsASubCentFigureFromAnUnreadableOne) {
    EXPECT_EQ(amountProblem("8.855", DecimalMark::Point),
              "importo con frazioni di centesimo: \"8.855\"");
    EXPECT_EQ(amountProblem(" 12 euro circa", DecimalMark::Comma),
              "importo non leggibile: \"12 euro circa\"");
    EXPECT_EQ(amountProblem("", DecimalMark::Comma), "importo mancante");
}

// A comma anywhere makes the column comma-marked. Points count as a decimal mark only when some
// point is followed by other than three digits: {"-1.500", "12.000.000"} gives Comma, but adding
// "8.5" gives Point.
TEST(StatementCells, DecimalMarkOfAColumn) {
    EXPECT_EQ(decimalMarkOf({"-4.270,00"}), DecimalMark::Comma);
    EXPECT_EQ(decimalMarkOf({"1,234.50"}), DecimalMark::Point);
    EXPECT_EQ(decimalMarkOf({"-8", "12,5"}), DecimalMark::Comma);
    EXPECT_EQ(decimalMarkOf({"-650.0", "25.5"}), DecimalMark::Point);
    EXPECT_EQ(decimalMarkOf({"374.830000000", "-500.000000000"}), DecimalMark::Point);
    // Points only before three digits are an Italian file's thousands.
    EXPECT_EQ(decimalMarkOf({"-1.500", "12.000.000", "8"}), DecimalMark::Comma);
    EXPECT_EQ(decimalMarkOf({"-1.500", "8.5"}), DecimalMark::Point);
}

// Runs of spaces, tabs, line breaks and no-break spaces become one space, and the ends are
// trimmed. Blank-only text collapses to empty.
TEST(StatementCells, BlanksCollapsed) {
    EXPECT_EQ(collapsedBlanks("  PAGAMENTO\tPOS \r\n  ROMA  "), "PAGAMENTO POS ROMA");
    EXPECT_EQ(collapsedBlanks("A\xC2\xA0\xC2\xA0"
                              "B"),
              "A B");
    EXPECT_EQ(collapsedBlanks(" \t "), "");
}

}  // namespace
}  // namespace zup::statements
