#include "support/picture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace zup::support;

TEST(Picture, SplitsFunctionsFromTheTemplate) {
    const Picture p = Picture::parse("@ZE 999,999.99");
    EXPECT_TRUE(p.italian);
    EXPECT_TRUE(p.blankZero);
    EXPECT_FALSE(p.upper);
    EXPECT_EQ(p.mask, "999,999.99");
    EXPECT_EQ(p.integerSlots(), 6);
    EXPECT_EQ(p.decimalSlots(), 2);
    const Picture upper = Picture::parse("@!");
    EXPECT_TRUE(upper.upper);
    EXPECT_EQ(upper.mask, "");
}

struct NumberCase {
    const char* picture;
    std::int64_t units;
    int scale;
    const char* expected;
};
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << '"' << c.picture << '"';
}

class PictureNumbers : public testing::TestWithParam<NumberCase> {};

TEST_P(PictureNumbers, FormatIntoTheTemplate) {
    const auto& c = GetParam();
    EXPECT_EQ(TRANSFORM(Numeric::scaled(c.units, c.scale), c.picture), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureNumbers,
                         testing::Values(NumberCase{"@E 999,999.99", 123456, 2, "  1.234,56"},
                                         NumberCase{"@E 999,999.99", 99999999, 2, "999.999,99"},
                                         NumberCase{"@E 999,999.99", 100000000, 2, "**********"},
                                         NumberCase{"999,999.99", 123456, 2, "  1,234.56"},
                                         NumberCase{"@E 999,999.99", 1234565, 3, "  1.234,57"},
                                         NumberCase{"@E 999,999.99", -1234565, 3, " -1.234,57"},
                                         NumberCase{"999", -12, 0, "-12"},
                                         NumberCase{"999", -123, 0, "***"},
                                         NumberCase{"@Z 999", 0, 0, "   "},
                                         NumberCase{"999", 0, 0, "  0"},
                                         NumberCase{"99.99", 5, 1, " 0.50"}));

TEST(Picture, UpperCasesTextWithAccents) {
    EXPECT_EQ(TRANSFORM("perché più", Picture::parse("@!")), "PERCHÉ PIÙ");
    EXPECT_EQ(TRANSFORM("ab1", Picture::parse("!X9")), "Ab1");
    EXPECT_EQ(TRANSFORM("12032024", Picture::parse("99/99/9999")), "12/03/2024");
}

TEST(Picture, TemplatePositionsLimitWhatMayBeTyped) {
    const Picture date = Picture::parse("99/99/9999");
    EXPECT_TRUE(date.accepts(0, U'1'));
    EXPECT_FALSE(date.accepts(0, U'a'));
    EXPECT_FALSE(date.accepts(2, U'1'));  // the slash is not a typing position
    EXPECT_FALSE(date.isPlaceholder(2));
    EXPECT_FALSE(date.accepts(10, U'1'));
    const Picture name = Picture::parse("AAN");
    EXPECT_TRUE(name.accepts(0, U'è'));
    EXPECT_FALSE(name.accepts(1, U'5'));
    EXPECT_TRUE(name.accepts(2, U'5'));
    EXPECT_TRUE(Picture::parse("@!").accepts(40, U'x'));  // no template: any printable text
}

TEST(Picture, ReadsBackWhatItShows) {
    const Picture amount = Picture::parse("@E 999,999.99");
    std::int64_t units = 0;
    ASSERT_TRUE(parsePictureNumber("  1.234,56", amount, units));
    EXPECT_EQ(units, 123456);
    ASSERT_TRUE(parsePictureNumber("12,5", amount, units));
    EXPECT_EQ(units, 1250);
    ASSERT_TRUE(parsePictureNumber("  -7", Picture::parse("999"), units));
    EXPECT_EQ(units, -7);
    ASSERT_TRUE(parsePictureNumber("", amount, units));
    EXPECT_EQ(units, 0);
    EXPECT_FALSE(parsePictureNumber("1,234", amount, units));  // three decimals
    EXPECT_FALSE(parsePictureNumber("12a", amount, units));
    EXPECT_FALSE(parsePictureNumber("1-2", amount, units));
}

struct TypedAmount {
    const char* typed;
    std::optional<std::int64_t> cents;  // nullopt: not a number
};

// A "." can group thousands only when exactly three digits follow it; otherwise it is the
// decimal separator, as the keypad's decimal key types it.
TEST(Picture, ItalianPointGroupsOnlyThreeDigits) {
    const Picture amount = Picture::parse("@E 9,999,999.99");
    for (const TypedAmount& c : {
             TypedAmount{"12.5", 1250},
             TypedAmount{"12.50", 1250},
             TypedAmount{"0.05", 5},
             TypedAmount{".5", 50},
             TypedAmount{"12.", 1200},
             TypedAmount{"1.234", 123400},
             TypedAmount{"1.234,50", 123450},
             TypedAmount{"1.234.567,8", 123456780},
             TypedAmount{"1234,5", 123450},
             TypedAmount{"1.234.5", 123450},
             TypedAmount{"1.2345", std::nullopt},
             TypedAmount{"12.5,3", std::nullopt},
             TypedAmount{"1.5.5", std::nullopt},
         }) {
        std::int64_t units = -1;
        const bool read = parsePictureNumber(c.typed, amount, units);
        EXPECT_EQ(read ? std::optional<std::int64_t>(units) : std::nullopt, c.cents) << c.typed;
    }
    // Without thousands positions any "." is the decimal point, three decimals after it too.
    std::int64_t units = 0;
    ASSERT_TRUE(parsePictureNumber("12.5", Picture::parse("@E 999.99"), units));
    EXPECT_EQ(units, 1250);
    EXPECT_FALSE(parsePictureNumber("1.234", Picture::parse("@E 9999.99"), units));
    ASSERT_TRUE(parsePictureNumber("0.125", Picture::parse("@E 999.9999"), units));
    EXPECT_EQ(units, 1250);
}

}  // namespace
