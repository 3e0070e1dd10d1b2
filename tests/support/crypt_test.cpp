/*
 * Checks CRYPT: it keeps blank and whitespace-only strings unchanged, and applying it twice gives
 * back the original text for every byte value in the middle position.
 */
#include "support/crypt.h"

#include <gtest/gtest.h>

namespace {

using zup::support::CRYPT;

TEST(Crypt, FlipsTheHighBitOfEveryByte) {
    EXPECT_EQ(CRYPT("A"), "\xC1");
    EXPECT_EQ(CRYPT("AB C"), "\xC1\xC2\xA0\xC3");
}

TEST(Crypt, BlankValuesStayAsTheyAre) {
    EXPECT_EQ(CRYPT(std::string(35, ' ')), std::string(35, ' '));
    EXPECT_EQ(CRYPT(""), "");
    EXPECT_EQ(CRYPT(" \t\r\n"), " \t\r\n");
}

TEST(Crypt, AppliedTwiceGivesBackEveryByte) {
    for (int b = 0; b < 256; ++b) {
        const std::string text = std::string("x") + static_cast<char>(b) + " ";
        EXPECT_EQ(CRYPT(CRYPT(text)), text) << b;
    }
}

}  // namespace
