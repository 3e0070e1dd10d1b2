/*
 * Checks the picture rules of fields. acceptInput decides what a control may hold as it is typed,
 * readValue turns shown text into a Date, Numeric or string, and displayText formats a value
 * through the picture. The helpers build four templates: upper-case text of a given length, an
 * amount with picture "@E 999,999.99", a three-position number that may be negative, and a date.
 */
#include "support/forms/field_format.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/text.h"

namespace {

using namespace zup::support;

ControlTemplate upperText(int length) {
    return {.kind = ControlKind::TextField, .picture = "@!", .length = length};
}
ControlTemplate amount() {
    return {.kind = ControlKind::NumberField, .picture = "@E 999,999.99"};
}
ControlTemplate offset() {
    return {.kind = ControlKind::NumberField, .picture = "999", .allowMinus = true};
}
ControlTemplate dateField() {
    return {.kind = ControlKind::DateField, .picture = "dd/mm/yyyy"};
}

// kept is what the field holds after the input; nullopt means the whole input is refused.
struct InputCase {
    const char* name;
    ControlTemplate layout;
    const char* typed;
    std::optional<std::string> kept;  // nullopt: refused
};
void PrintTo(const InputCase& c, std::ostream* os) {
    *os << c.name;
}

class FieldInput : public testing::TestWithParam<InputCase> {};

TEST_P(FieldInput, HoldsOnlyWhatThePictureAllows) {
    const InputCase& c = GetParam();
    EXPECT_EQ(acceptInput(c.layout, c.typed), c.kept);
}

// Length counts characters: "perché" fits in 10. A pasted CR LF or tab becomes one blank. An emoji
// and a bell character are refused, while the euro sign is kept. Amounts take at most six integer
// digits and two decimals, in either layout, with no minus. A point before four digits is refused,
// and asterisks may stay while being erased. The offset's minus uses one of its three positions. A
// partly typed date is padded out to its layout.
INSTANTIATE_TEST_SUITE_P(
    Pictures, FieldInput,
    testing::Values(
        InputCase{"UpperCasesAsTyped", upperText(10), "perché", "PERCHÉ"},
        InputCase{"FullLengthFits", upperText(10), "abcdefghij", "ABCDEFGHIJ"},
        InputCase{"LongerPasteIsRefusedWhole", upperText(10), "abcdefghijk", std::nullopt},
        InputCase{"PastedLineBreaksBecomeBlanks", upperText(10), "a\r\nb\tc", "A B C"},
        InputCase{"CharactersFilesCannotHoldAreRefused", upperText(10), "a\xF0\x9F\x98\x80",
                  std::nullopt},
        InputCase{"EuroSignIsStorable", upperText(10), "10 \xE2\x82\xAC", "10 \xE2\x82\xAC"},
        InputCase{"ControlCharactersAreRefused", upperText(10), "a\x07", std::nullopt},
        InputCase{"AmountDigits", amount(), "1234", "1234"},
        InputCase{"AmountPastedInItsLayout", amount(), "999.999,99", "999.999,99"},
        InputCase{"AmountSevenDigits", amount(), "1.000.000,00", std::nullopt},
        InputCase{"AmountThreeDecimals", amount(), "12,345", std::nullopt},
        InputCase{"AmountPointBeforeDecimals", amount(), "12.5", "12.5"},
        InputCase{"AmountPointBeforeFourDigits", amount(), "1.2345", std::nullopt},
        InputCase{"AmountLetters", amount(), "12a", std::nullopt},
        InputCase{"AmountNoMinus", amount(), "-5", std::nullopt},
        InputCase{"AmountErased", amount(), "", ""},
        InputCase{"AmountAsterisksBeingErased", amount(), "*****", "*****"},
        InputCase{"OffsetNegative", offset(), "-99", "-99"},
        InputCase{"OffsetMinusTakesAPosition", offset(), "-999", std::nullopt},
        InputCase{"OffsetJustTheMinus", offset(), "-", "-"},
        InputCase{"OffsetNoDecimals", offset(), "1.5", std::nullopt},
        InputCase{"OffsetNoThousands", offset(), "1,5", std::nullopt},
        InputCase{"DateInItsLayout", dateField(), "31/02/2024", "31/02/2024"},
        InputCase{"DatePartlyTyped", dateField(), "12/3", "12/3 /    "},
        InputCase{"DateOtherSeparators", dateField(), "12-03-2024", std::nullopt},
        InputCase{"DateTooLong", dateField(), "12/03/20245", std::nullopt},
        InputCase{"DateLetters", dateField(), "ab/03/2024", std::nullopt}));

// A two-digit year reads from 1980 on, a blank date reads as the empty date, and impossible days
// read as nothing. An amount reads with either decimal mark and blank as zero, while the asterisk
// overflow text reads as nothing. Text is padded with blanks to the field length.
TEST(FieldValues, ReadBackWhatTheFieldShows) {
    const auto date = readValue(dateField(), "12/03/24  ");
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(std::get<Date>(*date), *Date::fromYmd(2024, 3, 12));  // two-digit years from 1980
    EXPECT_EQ(std::get<Date>(*readValue(dateField(), "01/01/80  ")).year(), 1980);
    EXPECT_TRUE(std::get<Date>(*readValue(dateField(), "  /  /    ")).isEmpty());
    EXPECT_FALSE(readValue(dateField(), "31/02/2024").has_value());
    EXPECT_FALSE(readValue(dateField(), "29/02/2023").has_value());

    const auto money = readValue(amount(), "1.234,5");
    ASSERT_TRUE(money.has_value());
    EXPECT_EQ(std::get<Numeric>(*money).roundedUnits(2), 123450);
    EXPECT_TRUE(std::get<Numeric>(*readValue(amount(), "")).isZero());
    EXPECT_EQ(std::get<Numeric>(*readValue(amount(), "12.5")).roundedUnits(2), 1250);
    EXPECT_EQ(std::get<Numeric>(*readValue(amount(), "1234,5")).roundedUnits(2), 123450);
    EXPECT_FALSE(readValue(amount(), "**********").has_value());

    EXPECT_EQ(std::get<std::string>(*readValue(upperText(6), "AB")), "AB    ");
}

// Here the "E" amount shows point groups and comma decimals. "@ZE" shows zero as blank, and a
// value beyond the picture shows ten asterisks. A negative offset keeps its minus. Text loses its
// trailing blanks and is upper-cased.
TEST(FieldValues, ShowThroughThePicture) {
    EXPECT_EQ(displayText(amount(), Numeric::scaled(123456, 2)), "1.234,56");
    EXPECT_EQ(displayText(amount(), Numeric::scaled(0, 2)), "0,00");
    const ControlTemplate blankZero{.kind = ControlKind::NumberField, .picture = "@ZE 999.99"};
    EXPECT_EQ(displayText(blankZero, Numeric::scaled(0, 2)), "");
    EXPECT_EQ(displayText(amount(), Numeric::scaled(100000000, 2)), "**********");
    EXPECT_EQ(displayText(offset(), Numeric(-2)), "-2");
    EXPECT_EQ(displayText(dateField(), Date()), "  /  /    ");
    EXPECT_EQ(displayText(dateField(), *Date::fromYmd(2024, 3, 12)), "12/03/2024");
    EXPECT_EQ(displayText(upperText(10), std::string("conto     ")), "CONTO");
}

}  // namespace
