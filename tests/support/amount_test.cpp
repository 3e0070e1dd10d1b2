/*
 * Checks the cents-based Amount type: a strict parser for stored numeric field text, a looser one
 * for what a user types, plain-text output, rounded division and exact totals. Both parser suites
 * share ParseCase, where an empty cents means the text must be refused. Each test compares
 * presence first, so a wrong refusal stops before the expected value is dereferenced.
 */
#include "support/amount.h"

#include <gtest/gtest.h>

#include "test_printers.h"

namespace {

using zup::support::Amount;

// One parser input and its expected value in cents; nullopt expects the text to be refused.
struct ParseCase {
    const char* text;
    std::optional<std::int64_t> cents;
};
// Makes gtest name each failing case by its quoted text.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class AmountFromText : public testing::TestWithParam<ParseCase> {};

TEST_P(AmountFromText, ReadsNumericFieldText) {
    const auto amount = Amount::fromText(GetParam().text);
    // ASSERT rather than EXPECT, because the dereference of cents below must not run when presence
    // differs.
    ASSERT_EQ(amount.has_value(), GetParam().cents.has_value()) << GetParam().text;
    if (amount) {
        EXPECT_EQ(amount->cents(), *GetParam().cents) << GetParam().text;
    }
}

// fromText accepts leading blanks and reads an all-blank field as zero. It takes at most two
// decimals and only a point as separator, so "12.345", "1,5" and "1.2.3" are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, AmountFromText,
    testing::Values(ParseCase{"   1234.56", 123456}, ParseCase{"  -1234.56", -123456},
                    ParseCase{"-999999.99", -99999999}, ParseCase{"9999999.99", 999999999},
                    ParseCase{"12", 1200}, ParseCase{"12.5", 1250}, ParseCase{"-0.05", -5},
                    ParseCase{"          ", 0}, ParseCase{"12.345", std::nullopt},
                    ParseCase{"1,5", std::nullopt}, ParseCase{"-", std::nullopt},
                    ParseCase{"1.2.3", std::nullopt}));

// What a user types into any amount field: the movement form's rule, for every field.
class AmountFromTyped : public testing::TestWithParam<ParseCase> {};

TEST_P(AmountFromTyped, ReadsTheWayTheMovementFormDoes) {
    const auto amount = Amount::fromTyped(GetParam().text);
    ASSERT_EQ(amount.has_value(), GetParam().cents.has_value()) << GetParam().text;
    if (amount) {
        EXPECT_EQ(amount->cents(), *GetParam().cents) << GetParam().text;
    }
}

// In these cases fromTyped takes a comma as the decimal mark. Points before a comma, or a point
// followed by exactly three digits ("1.500" gives 150000), are thousands groups, while "12.5" and
// "12." are decimals. Blank input is refused, unlike fromText. Seventeen integer digits plus two
// decimals fit, but eighteen or more do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, AmountFromTyped,
    testing::Values(ParseCase{"5012.34", 501234}, ParseCase{"12.5", 1250},
                    ParseCase{"5012,34", 501234}, ParseCase{"5.012,34", 501234},
                    ParseCase{"1.500", 150000}, ParseCase{"1.234.567,8", 123456780},
                    ParseCase{" -1.250,00 ", -125000}, ParseCase{"-0,05", -5}, ParseCase{"7", 700},
                    ParseCase{"0.5", 50}, ParseCase{"12.", 1200},
                    ParseCase{"999.999.999.999.999,99", 99999999999999999},
                    ParseCase{"1.000.000.000.000.000", std::nullopt},
                    ParseCase{"99999999999999999999", std::nullopt},
                    ParseCase{"12,345", std::nullopt}, ParseCase{"1,2,3", std::nullopt},
                    ParseCase{"", std::nullopt}, ParseCase{"  ", std::nullopt},
                    ParseCase{"-", std::nullopt}, ParseCase{",", std::nullopt},
                    ParseCase{"5-", std::nullopt}, ParseCase{"abc", std::nullopt},
                    ParseCase{"12 EUR", std::nullopt}));

// The empty Amount prints as zero, and a negative value below one keeps its sign before the
// leading zero.
TEST(Amount, PlainTextKeepsTwoDecimalsAndTheSign) {
    EXPECT_EQ(Amount::fromCents(123456).toPlainText(), "1234.56");
    EXPECT_EQ(Amount::fromCents(-5).toPlainText(), "-0.05");
    EXPECT_EQ(Amount::fromCents(-100).toPlainText(), "-1.00");
    EXPECT_EQ(Amount().toPlainText(), "0.00");
}

// Halves round away from zero: 5/2 = 2.5 gives 3 and -5/2 gives -3. 10/3 = 3.33 gives 3 and -20/3
// = -6.67 gives -7. A zero divisor yields zero rather than failing.
TEST(Amount, AveragesRoundHalfAwayFromZero) {
    EXPECT_EQ(Amount::fromCents(5).dividedBy(2).cents(), 3);
    EXPECT_EQ(Amount::fromCents(-5).dividedBy(2).cents(), -3);
    EXPECT_EQ(Amount::fromCents(10).dividedBy(3).cents(), 3);
    EXPECT_EQ(Amount::fromCents(-20).dividedBy(3).cents(), -7);
    EXPECT_EQ(Amount::fromCents(20).dividedBy(0).cents(), 0);
}

// Ten cents added a million times must give exactly 10000000 cents, which whole-number cents keep
// exact. Negating and taking abs must give back the same total.
TEST(Amount, ArithmeticIsExactOverManyMovements) {
    Amount total;
    for (int i = 0; i < 1000000; ++i)
        total += Amount::fromCents(10);  // a million times 0.10
    EXPECT_EQ(total.cents(), 10000000);
    EXPECT_EQ((-total).abs(), total);
}

}  // namespace
