/*
 * Checks Date in its dd/mm/yyyy text form and yyyymmdd storage form, plus weekday numbers, day
 * arithmetic and ordering. The default-built empty Date is a real value, unlike a refusal. It
 * reads from blank text, writes blanks in both forms, sorts first and stays empty under
 * arithmetic, while impossible days give nullopt.
 */
#include "support/date.h"

#include <gtest/gtest.h>

#include "test_printers.h"

namespace {

using zup::support::Date;

// Only for valid dates, because fromYmd's result is dereferenced unchecked.
Date d(int y, int m, int day) {
    return *Date::fromYmd(y, m, day);
}

// name labels the generated test; expected is nullopt when the text must be refused.
struct TextCase {
    const char* name;
    const char* text;
    std::optional<Date> expected;
};
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class DateFromText : public testing::TestWithParam<TextCase> {};

TEST_P(DateFromText, ReadsTheDayMonthYearForm) {
    EXPECT_EQ(Date::fromText(GetParam().text), GetParam().expected);
}

// Two-digit years fall in 1980 to 2079: "80" reads as 1980 and "79" as 2079. A field only partly
// blank ("12/  /2024") is refused, while one wholly blank is the empty date.
INSTANTIATE_TEST_SUITE_P(Cases, DateFromText,
                         testing::Values(TextCase{"FullYear", "29/02/2024", d(2024, 2, 29)},
                                         TextCase{"EpochLowEnd", "01/01/80", d(1980, 1, 1)},
                                         TextCase{"EpochHighEnd", "31/12/79", d(2079, 12, 31)},
                                         TextCase{"TwoDigitNow", "05/04/26", d(2026, 4, 5)},
                                         TextCase{"BlanksAndSlashesAreEmpty", "  /  /    ", Date()},
                                         TextCase{"NothingIsEmpty", "", Date()},
                                         TextCase{"PaddedDigits", " 1/ 2/2024", d(2024, 2, 1)},
                                         TextCase{"NotALeapYear", "29/02/2023", std::nullopt},
                                         TextCase{"Month13", "01/13/2024", std::nullopt},
                                         TextCase{"DayZero", "00/01/2024", std::nullopt},
                                         TextCase{"Letters", "ab/01/2024", std::nullopt},
                                         TextCase{"PartlyTyped", "12/  /2024", std::nullopt},
                                         TextCase{"NoSlashes", "12012024", std::nullopt}),
                         [](const auto& info) { return info.param.name; });

TEST(Date, TextAndStorageFormsRoundTrip) {
    const Date date = d(2024, 3, 9);
    EXPECT_EQ(date.toText(), "09/03/2024");
    EXPECT_EQ(date.toStorage(), "20240309");
    EXPECT_EQ(Date::fromStorage("20240309"), date);
    EXPECT_EQ(Date().toText(), "  /  /    ");
    EXPECT_EQ(Date().toStorage(), "        ");
    EXPECT_EQ(Date::fromStorage("        "), Date());
    // Storage text must be eight digits or all blanks. An inner blank, seven characters or 30
    // February gives nullopt.
    EXPECT_EQ(Date::fromStorage("2024 309"), std::nullopt);
    EXPECT_EQ(Date::fromStorage("20240230"), std::nullopt);
    EXPECT_EQ(Date::fromStorage("2024030"), std::nullopt);
}

TEST(Date, WeekdayNumbersStartOnSunday) {
    // dow counts 1 for Sunday to 7 for Saturday, and 0 for the empty date.
    EXPECT_EQ(d(2024, 3, 31).dow(), 1);  // Sunday
    EXPECT_EQ(d(2024, 4, 1).dow(), 2);
    EXPECT_EQ(d(2024, 3, 30).dow(), 7);  // Saturday
    EXPECT_EQ(d(1900, 1, 1).dow(), 2);   // a Monday before the 1970 origin
    EXPECT_EQ(Date().dow(), 0);
    EXPECT_EQ(Date().month(), 0);
}

TEST(Date, DayArithmeticCrossesMonthsYearsAndLeapDays) {
    EXPECT_EQ(d(2024, 2, 28) + 1, d(2024, 2, 29));
    EXPECT_EQ(d(2023, 2, 28) + 1, d(2023, 3, 1));
    EXPECT_EQ(d(2024, 12, 31) + 1, d(2025, 1, 1));
    EXPECT_EQ(d(2025, 1, 1) - 1, d(2024, 12, 31));
    // 2024 is a leap year, so the span from 1/1/2024 to 1/1/2025 is 366 days.
    EXPECT_EQ(d(2025, 1, 1) - d(2024, 1, 1), 366);
    EXPECT_EQ(Date() + 5, Date());
}

TEST(Date, TheEmptyDateSortsFirst) {
    EXPECT_LT(Date(), d(1, 1, 1));
    EXPECT_LT(d(2024, 1, 1), d(2024, 1, 2));
}

TEST(Date, EverySerialMapsBackToItsDay) {
    // Walks four centuries day by day: the civil conversion and its inverse must agree.
    Date date = d(1899, 12, 25);
    // 146097 days make four Gregorian centuries, so every leap-year pattern is crossed once. For i
    // = 0 the Monday start expects 2, and (i + 1) % 7 + 1 then runs 3 to 7 and back to 1 on i = 6,
    // a Sunday. ASSERT stops at the first mismatch.
    for (int i = 0; i < 146097; ++i, date += 1) {
        const Date again = *Date::fromYmd(date.year(), date.month(), date.day());
        ASSERT_EQ(again, date) << date.toText();
        ASSERT_EQ(date.dow(), (i + 1) % 7 + 1) << date.toText();  // 25/12/1899 was a Monday
    }
}

}  // namespace
