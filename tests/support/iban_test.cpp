#include "support/iban.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using zup::support::ISIBAN;

// Reference Italian IBANs with valid check digits.
const char* const kValid[] = {"IT60X0542811101000000123456", "IT42L1234512345123456789012"};

TEST(Iban, AcceptsValidItalianIbans) {
    for (const char* iban : kValid)
        EXPECT_TRUE(ISIBAN(iban)) << iban;
    EXPECT_TRUE(ISIBAN("  IT60X0542811101000000123456  "));  // outer blanks do not count
    EXPECT_TRUE(ISIBAN("it60x0542811101000000123456"));      // small letters are capitals
}

TEST(Iban, RejectsAnySingleChangedDigit) {
    for (const std::string iban : kValid) {
        for (std::size_t pos = 0; pos < iban.size(); ++pos) {
            if (!std::isdigit(static_cast<unsigned char>(iban[pos]))) continue;
            std::string changed = iban;
            changed[pos] = static_cast<char>('0' + (iban[pos] - '0' + 1) % 10);
            EXPECT_FALSE(ISIBAN(changed)) << changed;
        }
    }
}

TEST(Iban, RejectsOtherLengthsAndCharacters) {
    EXPECT_FALSE(ISIBAN("DE89370400440532013000"));  // a valid German IBAN, 22 characters
    EXPECT_FALSE(ISIBAN("GB82WEST12345698765432"));  // a valid British IBAN
    EXPECT_FALSE(ISIBAN(""));
    EXPECT_FALSE(ISIBAN("IT60X05428111010000001234567"));
    EXPECT_FALSE(ISIBAN("IT60X0542811101000000-23456"));
    EXPECT_FALSE(ISIBAN("IT60X 542811101000000123456"));
}

}  // namespace
