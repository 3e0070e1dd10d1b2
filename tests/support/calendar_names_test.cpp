/*
 * Checks the calendar helpers MDAYS, CDAY and CMNT on dates built by d. The empty Date gives zero
 * days and empty names. CMNT also takes a month number: 0 gives an empty name, and numbers outside
 * 0 to 12 give nullopt.
 */
#include "support/calendar_names.h"

#include <gtest/gtest.h>

namespace {

using namespace zup::support;

// Only for dates known to be valid, because fromYmd's result is dereferenced unchecked.
Date d(int y, int m, int day) {
    return *Date::fromYmd(y, m, day);
}

TEST(CalendarNames, MonthLengths) {
    // 1900 is divisible by 100 but not by 400, so its February has 28 days; 2000 is divisible by
    // 400, so 29.
    EXPECT_EQ(MDAYS(d(1900, 2, 15)), 28);
    EXPECT_EQ(MDAYS(d(2000, 2, 15)), 29);
    EXPECT_EQ(MDAYS(d(2024, 2, 15)), 29);
    EXPECT_EQ(MDAYS(d(2023, 2, 1)), 28);
    const int expected[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(MDAYS(d(2024, month, 1)), expected[month - 1]);
    EXPECT_EQ(MDAYS(Date()), 0);
}

TEST(CalendarNames, WeekdaysSundayFirst) {
    const char* const names[] = {"Domenica", "Lunedì",  "Martedì", "Mercoledì",
                                 "Giovedì",  "Venerdì", "Sabato"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(CDAY(d(2024, 3, 31) + i), names[i]);
    EXPECT_EQ(CDAY(Date()), "");
}

TEST(CalendarNames, Months) {
    EXPECT_EQ(CMNT(1), "Gennaio");
    EXPECT_EQ(CMNT(9), "Settembre");
    EXPECT_EQ(CMNT(12), "Dicembre");
    EXPECT_EQ(CMNT(0), "");
    EXPECT_EQ(CMNT(13), std::nullopt);
    EXPECT_EQ(CMNT(-1), std::nullopt);
    EXPECT_EQ(CMNT(d(2024, 8, 15)), "Agosto");
    EXPECT_EQ(CMNT(Date()), "");
}

}  // namespace
