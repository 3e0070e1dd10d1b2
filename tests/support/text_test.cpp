#include "support/text.h"

#include <gtest/gtest.h>

namespace {

using namespace zup::support;

TEST(Text, TrimmingTakesBlanksOnly) {
    struct Case {
        const char* text;
        const char* left;
        const char* right;
        const char* both;
    };
    for (const Case& c :
         {Case{"", "", "", ""}, Case{"   ", "", "", ""}, Case{"  a b  ", "a b  ", "  a b", "a b"},
          Case{"\ta\t", "\ta\t", "\ta\t", "\ta\t"},
          // Padded fields: blanks in whole words and a part word, a text across a word's edge.
          Case{"a               ", "a               ", "a", "a"},
          Case{"        x       ", "x       ", "        x", "x"},
          Case{"1234567 9        ", "1234567 9        ", "1234567 9", "1234567 9"},
          Case{"                ", "", "", ""}}) {
        EXPECT_EQ(trimLeft(c.text), c.left) << '[' << c.text << ']';
        EXPECT_EQ(trimRight(c.text), c.right) << '[' << c.text << ']';
        EXPECT_EQ(trimmed(c.text), c.both) << '[' << c.text << ']';
    }
}

TEST(Text, NamesCompareByTheirAsciiLettersOnly) {
    EXPECT_TRUE(sameTextIgnoringCase("alias001", "ALIAS001"));
    EXPECT_FALSE(sameTextIgnoringCase("ALIAS001", "ALIAS00"));
    // Bytes of the code page above ASCII are not letters to fold: "é" (0xE9) is not "É" (0xC9).
    EXPECT_FALSE(sameTextIgnoringCase("\xE9", "\xC9"));
    EXPECT_TRUE(startsWithIgnoringCase("cVariabile", "CVAR"));
    EXPECT_FALSE(startsWithIgnoringCase("cV", "CVAR"));
    EXPECT_EQ(upperAscii("conto.dbf \xE9"), "CONTO.DBF \xE9");
}

TEST(Text, UserTextsUpperCaseOverTheLatinOneLetters) {
    EXPECT_EQ(upperText("perché œ š ž ÿ ß"), "PERCHÉ Œ Š Ž Ÿ ß");
}

TEST(Text, BytesThatAreNotUtf8StayAsTheyAre) {
    // File names are bytes: one written in a single-byte code page must come back unchanged.
    struct Case {
        const char* what;
        std::string text, upper;
    };
    const Case cases[] = {
        {"a Latin-1 letter", "conto\xE8", "CONTO\xE8"},
        {"two of them around a UTF-8 one", "\xE9t\xE9 \xC3\xA0", "\xE9T\xE9 \xC3\x80"},
        {"a sequence cut short", "a\xC3", "A\xC3"},
        {"a lead byte without its follower", "\xC3z", "\xC3Z"},
        {"a stray follower", "\x80x", "\x80X"},
        {"an overlong encoding",
         "\xE0\x80\x80"
         "a",
         "\xE0\x80\x80"
         "A"},
        {"a real replacement character",
         "\xEF\xBF\xBD"
         "a",
         "\xEF\xBF\xBD"
         "A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(upperText(c.text), c.upper) << c.what;
}

}  // namespace
