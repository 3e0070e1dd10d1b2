#include "movements/business_calendar.h"

#include <gtest/gtest.h>

#include "test_printers.h"

namespace {

using namespace zup::movements;

Date d(int y, int m, int day) {
    return *Date::fromYmd(y, m, day);
}

TEST(Easter, ReferenceYears) {
    EXPECT_EQ(EASTER(2000), d(2000, 4, 23));
    EXPECT_EQ(EASTER(2019), d(2019, 4, 21));
    EXPECT_EQ(EASTER(2024), d(2024, 3, 31));
    EXPECT_EQ(EASTER(2025), d(2025, 4, 20));
    EXPECT_EQ(EASTER(2026), d(2026, 4, 5));
    EXPECT_EQ(EASTER(2038), d(2038, 4, 25));
    EXPECT_EQ(EASTER(1818), d(1818, 3, 22));  // earliest possible date
    EXPECT_EQ(EASTER(1943), d(1943, 4, 25));  // latest possible date
    EXPECT_EQ(EASTER(d(2024, 11, 5)), d(2024, 3, 31));
    EXPECT_EQ(EASTER(Date()), Date());
}

// Gauss's algorithm with the Lichtenberg corrections: an independent computus.
Date easterByGauss(int year) {
    const int a = year % 19, k = year / 100;
    const int m = 15 + (3 * k + 3) / 4 - (8 * k + 13) / 25;
    const int s = 2 - (3 * k + 3) / 4;
    const int dd = (19 * a + m) % 30;
    const int r = (dd + a / 11) / 29;
    const int og = 21 + dd - r;
    const int sz = 7 - (year + year / 4 + s) % 7;
    const int oe = 7 - (og - sz) % 7;
    const int os = og + oe;  // day of March, may run into April
    return os > 31 ? d(year, 4, os - 31) : d(year, 3, os);
}

TEST(Easter, AgreesWithAnIndependentComputusOverCenturies) {
    for (int year = 1583; year <= 4099; ++year) {
        const Date easter = EASTER(year);
        ASSERT_EQ(easter, easterByGauss(year)) << year;
        ASSERT_EQ(easter.dow(), 1) << year;
    }
}

TEST(Isfest, FixedHolidaysEveryYear) {
    const int days[][2] = {{1, 1},  {6, 1},  {25, 4}, {1, 5},   {2, 6},
                           {15, 8}, {1, 11}, {8, 12}, {25, 12}, {26, 12}};
    for (int year : {1999, 2024, 2031})
        for (const auto& dm : days) {
            EXPECT_TRUE(ISFEST(d(year, dm[1], dm[0]), false))
                << dm[0] << '/' << dm[1] << '/' << year;
        }
    EXPECT_FALSE(ISFEST(d(2024, 8, 14), false));  // no patron saints, no eves
    EXPECT_FALSE(ISFEST(d(2024, 12, 24), false));
}

TEST(Isfest, EasterMondayButNotOtherMondays) {
    EXPECT_TRUE(ISFEST(d(2024, 4, 1), false));
    EXPECT_TRUE(ISFEST(d(2038, 4, 26), false));
    EXPECT_TRUE(ISFEST(d(2038, 4, 25), false));
    EXPECT_FALSE(ISFEST(d(2024, 4, 8), false));
    EXPECT_FALSE(ISFEST(d(2025, 4, 1), false));
}

TEST(Isfest, SundaysAlwaysSaturdaysByTheFlag) {
    const Date saturday = d(2024, 3, 30), sunday = d(2024, 3, 31), friday = d(2024, 3, 29);
    EXPECT_TRUE(ISFEST(sunday));
    EXPECT_TRUE(ISFEST(sunday, false));
    EXPECT_TRUE(ISFEST(saturday));
    EXPECT_TRUE(ISFEST(saturday, true));
    EXPECT_FALSE(ISFEST(saturday, false));
    EXPECT_TRUE(ISFEST(d(2021, 12, 25), false));  // a Christmas that falls on a Saturday
    EXPECT_FALSE(ISFEST(friday));
    EXPECT_FALSE(ISFEST(Date()));
}

}  // namespace
