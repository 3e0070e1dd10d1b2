#include "support/number_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace {

using namespace zup::support;

Numeric cents(std::int64_t c) {
    return Amount::fromCents(c);
}
// IMPORTO as read from the movement table: numeric, length 10, 2 decimals.
Numeric importo(std::int64_t c) {
    return Numeric::fromField(Amount::fromCents(c), 10, 2);
}

struct FormatCase {
    const char* name;
    std::function<std::string()> format;
    const char* expected;
};
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

class NumberFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormats, ShowTheItalianFixedWidthText) {
    EXPECT_EQ(GetParam().format(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberFormats,
    testing::Values(
        FormatCase{"NstrThousands", [] { return NSTR(1234); }, "        1.234"},
        FormatCase{"NstrZero", [] { return NSTR(0); }, "            0"},
        FormatCase{"NstrNegative", [] { return NSTR(-1234); }, "       -1.234"},
        FormatCase{"NstrTenDigits", [] { return NSTR(std::int64_t{1234567890}); }, "1.234.567.890"},
        FormatCase{"NstrHugeComputedUsesTenDigits", [] { return NSTR(std::int64_t{12345678901}); },
                   "*************"},
        FormatCase{"NstrRoundsHalfAway", [] { return NSTR(Numeric::scaled(25, 1)); },
                   "            3"},
        FormatCase{"NstrOfAFiveDigitField", [] { return NSTR(Numeric::fromField(12345, 0, 5, 0)); },
                   "12.345"},
        FormatCase{"NstrWithLength", [] { return NSTR(1234, 4); }, "1.234"},
        FormatCase{"EnstrPositive", [] { return ENSTR(cents(123450)); }, "     1.234,50"},
        FormatCase{"EnstrNegative", [] { return ENSTR(cents(-123450)); }, "    -1.234,50"},
        FormatCase{"EnstrZero", [] { return ENSTR(cents(0)); }, "         0,00"},
        FormatCase{"EnstrSmallNegative", [] { return ENSTR(cents(-5)); }, "        -0,05"},
        FormatCase{"EnstrEightDigits", [] { return ENSTR(cents(9999999999)); }, "99.999.999,99"},
        FormatCase{"EnstrTooWide", [] { return ENSTR(cents(12345678900)); }, "*************"},
        FormatCase{"EnstrNegativeNeedsASignPosition", [] { return ENSTR(cents(-1234567800)); },
                   "*************"},
        FormatCase{"EnstrMinusInAGroupPosition", [] { return ENSTR(cents(-12345600)); },
                   "  -123.456,00"},
        FormatCase{"EnstrOfImportoField", [] { return ENSTR(importo(-99999999)); }, " -999.999,99"},
        FormatCase{"EnstrWithLength", [] { return ENSTR(cents(123450), 6); }, "1.234,50"},
        FormatCase{"EzstrZeroIsBlank", [] { return EZSTR(cents(0)); }, "             "},
        FormatCase{"EzstrValue", [] { return EZSTR(cents(-123450)); }, "    -1.234,50"},
        FormatCase{"EsstrNegative", [] { return ESSTR(cents(-123450)); }, "     1.234,50-"},
        FormatCase{"EsstrPositive", [] { return ESSTR(cents(123450)); }, "     1.234,50 "},
        FormatCase{"EsstrZero", [] { return ESSTR(cents(0)); }, "              "},
        FormatCase{"EsstrZeroShown", [] { return ESSTR(cents(0), std::nullopt, true); },
                   "         0,00 "},
        FormatCase{"EsstrOfImportoField", [] { return ESSTR(importo(-123450)); }, "    1.234,50-"},
        FormatCase{"EsstrOfImportoIsThirteenWide", [] { return ESSTR(importo(999999999)); },
                   "9.999.999,99 "},
        FormatCase{"EsstrNegativeUsesEveryDigit", [] { return ESSTR(cents(-9999999999)); },
                   "99.999.999,99-"}),
    [](const auto& info) { return info.param.name; });

TEST(NumberFormats, ComputedWidthsAreThirteenAndFourteen) {
    for (std::int64_t c : {0LL, 1LL, -1LL, 123456LL, -9999999LL, 999999999LL}) {
        EXPECT_EQ(NSTR(c / 100).size(), 13u);
        EXPECT_EQ(ENSTR(cents(c)).size(), 13u);
        EXPECT_EQ(EZSTR(cents(c)).size(), 13u);
        EXPECT_EQ(ESSTR(cents(c)).size(), 14u);
    }
}

TEST(NumberFormats, ArithmeticOnAFieldValueMakesItComputed) {
    const Numeric field = importo(-123450);
    EXPECT_EQ(field.displayWidth(), 7);
    EXPECT_EQ(field.abs().displayWidth(), 10);
    EXPECT_EQ(ENSTR(field.abs()), "     1.234,50");
}

// What the fixed-width formats show as asterisks comes out whole.
TEST(NumberFormats, ExactAmountTextKeepsEveryDigit) {
    struct Case {
        std::int64_t cents;
        const char* text;
    };
    for (const Case& c :
         {Case{0, "0,00"}, Case{5, "0,05"}, Case{-5, "-0,05"}, Case{123450, "1.234,50"},
          Case{-123450, "-1.234,50"}, Case{99999999, "999.999,99"},
          Case{-9699489680, "-96.994.896,80"}, Case{123456789012, "1.234.567.890,12"},
          Case{INT64_MIN, "-92.233.720.368.547.758,08"}}) {
        EXPECT_EQ(exactAmountText(Amount::fromCents(c.cents)), c.text) << c.cents;
    }
    EXPECT_EQ(ENSTR(Amount::fromCents(-9699489680)), "*************");
}

TEST(NumberFormats, GroupedNinesFollowTheThreeDigitGroups) {
    EXPECT_EQ(groupedNines(1), "9");
    EXPECT_EQ(groupedNines(4), "9,999");
    EXPECT_EQ(groupedNines(7), "9,999,999");
    EXPECT_EQ(groupedNines(10), "9,999,999,999");
    EXPECT_EQ(groupedNines(20), "999,999,999,999,999");  // at most fifteen digits
}

}  // namespace
