#include "support/text_codec.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace zup::support;

TEST(TextCodec, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
}

TEST(TextCodec, AccentedLettersAndTheEuroSign) {
    EXPECT_EQ(cp1252ToUtf8("perch\xE9 pi\xF9 \x80"), "perché più €");
    EXPECT_EQ(utf8ToCp1252("Lunedì €"), "Luned\xEC \x80");
    EXPECT_EQ(utf8ToCp1252("日本"), "??");
    EXPECT_EQ(utf8ToCp1252("a\xFF"
                           "b"),
              "a?b");  // not UTF-8
}

// Plain runs go across in blocks: an accent at any place of a run, or right after one, is
// still converted.
TEST(TextCodec, AccentsAnywhereAroundPlainRuns) {
    for (std::size_t before = 0; before <= 17; ++before)
        for (std::size_t after = 0; after <= 9; ++after)
            EXPECT_EQ(cp1252ToUtf8(std::string(before, 'a') + "\xE8" + std::string(after, 'b')),
                      std::string(before, 'a') + "è" + std::string(after, 'b'))
                << before << " " << after;
}

// Written into a buffer of three bytes a byte, which is enough: the euro sign and its
// neighbours above 0x7F take three in UTF-8, and no byte takes more.
TEST(TextCodec, WrittenInPlaceAsAppended) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    for (const std::string& bytes : {all, std::string(all.rbegin(), all.rend()),
                                     std::string(13, 'a') + "\x80\x80\x80" + std::string(9, 'z'),
                                     std::string(16, '\x80'), std::string()}) {
        std::string written(3 * bytes.size() + 1, '#');
        char* end = writeCp1252AsUtf8(written.data(), bytes);
        EXPECT_EQ(std::string(written.data(), end), cp1252ToUtf8(bytes));
        EXPECT_EQ(written.back(), '#');
    }
}

TEST(TextCodec, CountsCharactersNotBytes) {
    EXPECT_EQ(utf8Length("Mercoledì"), 9u);
    EXPECT_EQ(utf8Length(""), 0u);
}

TEST(O2A, TurnsOldDosAccentsIntoWindowsLetters) {
    // Bytes 133 138 130 141 149 151 of an old table, as they reach the program's text.
    const std::string dos = cp1252ToUtf8("citt\x85 \x8A \x82 \x8D \x95 \x97");
    EXPECT_EQ(O2A(dos), "città è é ì ò ù");
}

TEST(O2A, LeavesWindowsTextUnchanged) {
    for (const char* text : {"Perché però così: più è già", "Ä Å Ê Í Õ × ÿ", "plain ASCII 123"})
        EXPECT_EQ(O2A(text), text);
}

TEST(O2A, AgreesWithTheByteMappingForEveryByte) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        std::string expected = byte;
        switch (b) {
            case 133:
                expected = "\xE0";
                break;
            case 138:
                expected = "\xE8";
                break;
            case 130:
                expected = "\xE9";
                break;
            case 141:
                expected = "\xEC";
                break;
            case 149:
                expected = "\xF2";
                break;
            case 151:
                expected = "\xF9";
                break;
            default:
                break;
        }
        EXPECT_EQ(O2A(cp1252ToUtf8(byte)), cp1252ToUtf8(expected)) << b;
    }
}

struct UnstorableCase {
    const char* name;
    std::string text;
    std::optional<Unstorable::Kind> kind;  // nullopt: every character can be stored
    char32_t character;
    unsigned char byte;
};

TEST(TextCodec, FirstUnstorableNamesTheCharacter) {
    using Kind = Unstorable::Kind;
    for (const UnstorableCase& c : {
             UnstorableCase{"Italian", "Tredicesima è arrivata €", std::nullopt, 0, 0},
             UnstorableCase{"ReplacementCharacterTyped", "a\xEF\xBF\xBD", Kind::OutsideCodePage,
                            0xFFFD, 0xEF},
             UnstorableCase{"PolishL", "Łódź", Kind::OutsideCodePage, 0x141, 0xC5},
             UnstorableCase{"Emoji", "ok \xF0\x9F\x98\x80", Kind::OutsideCodePage, 0x1F600, 0xF0},
             UnstorableCase{"Tab", "a\tb", Kind::Control, 0x09, 0x09},
             UnstorableCase{"LineFeed", "a\nb", Kind::Control, 0x0A, 0x0A},
             UnstorableCase{"Delete", "a\x7F", Kind::Control, 0x7F, 0x7F},
             UnstorableCase{"C1Control", "a\xC2\x81", Kind::Control, 0x81, 0xC2},
             UnstorableCase{"Latin1Byte", "citt\xE0 ok", Kind::NotUtf8, 0xFFFD, 0xE0},
             UnstorableCase{"LoneContinuation", "\x80", Kind::NotUtf8, 0xFFFD, 0x80},
             UnstorableCase{"FirstOfSeveral", "\xE2\x82\xAC\t\xC5\x82", Kind::Control, 0x09, 0x09},
         }) {
        const auto bad = firstUnstorable(c.text);
        ASSERT_EQ(bad.has_value(), c.kind.has_value()) << c.name;
        if (!bad) continue;
        EXPECT_EQ(bad->kind, *c.kind) << c.name;
        EXPECT_EQ(bad->character, c.character) << c.name;
        EXPECT_EQ(bad->byte, c.byte) << c.name;
    }
}

}  // namespace
