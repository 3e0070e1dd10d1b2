#include "accounts/account_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "accounts/account_values.h"
#include "support/crypt.h"
#include "support/text_codec.h"
#include "test_printers.h"

namespace {

using namespace zup::accounts;
using zup::support::CRYPT;

class SettingsFile : public testing::Test {
  protected:
    SettingsFile() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("zup-settings-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        file_ = (folder_ / "CONTO.CFG").string();
    }
    ~SettingsFile() override { std::filesystem::remove_all(folder_); }

    void write(const std::string& bytes) { std::ofstream(file_, std::ios::binary) << bytes; }
    std::string read() const {
        std::ifstream in(file_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path folder_;
    std::string file_;
};

TEST_F(SettingsFile, NewAccountBytes) {
    AccountSettings s;
    s.set("CFG_0001", std::string("VELT_Software_ZUP"));
    s.set("CFG_0002", CRYPT(std::string(35, ' ')));
    s.set("CFG_0003", CRYPT(std::string(35, ' ')));
    s.set("CFG_0004", CRYPT(std::string(35, ' ')));
    s.set("CFG_0005", CRYPT(std::string(27, ' ')));
    s.set("CFG_0006", Numeric(0));
    s.set("CFG_9999", std::string());
    ASSERT_EQ(SAVEINI("CFG_*", file_, s), 0);
    EXPECT_EQ(read(),
              "[Vars]\r\nCFG_0001=CVELT_Software_ZUP\r\nCFG_0002=C\r\nCFG_0003=C\r\n"
              "CFG_0004=C\r\nCFG_0005=C\r\nCFG_0006=N0\r\nCFG_9999=C\r\n");
}

TEST_F(SettingsFile, APasswordKeepsItsScrambledPadding) {
    AccountSettings s;
    s.set("CFG_9999", CRYPT("ABCD      "));  // four characters padded to ten
    ASSERT_EQ(SAVEINI("CFG_*", file_, s), 0);
    EXPECT_EQ(read(), "[Vars]\r\nCFG_9999=C\xC1\xC2\xC3\xC4\xA0\xA0\xA0\xA0\xA0\xA0\r\n");
    EXPECT_EQ(CRYPT(RESTOREINI(file_).text("CFG_9999")), "ABCD      ");
}

TEST_F(SettingsFile, EveryTypeRoundTrips) {
    AccountSettings s;
    std::string allBytes;
    for (int b = 1; b < 256; ++b)
        if (b != '\n' && b != '\r') allBytes += static_cast<char>(b);
    s.set("CFG_TEXT", allBytes + "x");
    s.set("CFG_SCRM", CRYPT("BANCA  "));  // inner and trailing blanks scramble to 0xA0
    s.set("CFG_NUMB", zup::support::Numeric(zup::support::Amount::fromCents(-123450)));
    s.set("CFG_DATE", *Date::fromYmd(2024, 2, 29));
    s.set("CFG_NODT", Date());
    s.set("CFG_TRUE", true);
    s.set("CFG_FALS", false);
    ASSERT_EQ(SAVEINI("CFG_*", file_, s), 0);
    const AccountSettings back = RESTOREINI(file_);
    EXPECT_EQ(back.size(), 7u);
    EXPECT_EQ(back.text("cfg_text"), allBytes + "x");
    EXPECT_EQ(CRYPT(back.text("CFG_SCRM")), "BANCA  ");
    EXPECT_EQ(back.number("CFG_NUMB").units(), -12345);
    EXPECT_EQ(back.number("CFG_NUMB").scale(), 1);
    EXPECT_EQ(back.date("CFG_DATE"), *Date::fromYmd(2024, 2, 29));
    EXPECT_TRUE(back.date("CFG_NODT").isEmpty());
    EXPECT_TRUE(back.contains("CFG_NODT"));
    EXPECT_TRUE(back.logical("CFG_TRUE"));
    EXPECT_FALSE(back.logical("CFG_FALS"));
    EXPECT_NE(read().find("CFG_NUMB=N-1234.5\r\n"), std::string::npos);
    EXPECT_NE(read().find("CFG_NODT=D  /  /\r\n"), std::string::npos);
}

// Every byte a text setting can hold comes back, wherever it stands in the value: the
// scrambled form of "Š" is a line feed, of "€" a NUL, of "‰" a tab.
TEST_F(SettingsFile, EveryByteValueRoundTripsAnywhereInAText) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        AccountSettings s;
        s.set("CFG_MIDD", std::string("x") + c + "y");
        s.set("CFG_HEAD", std::string(1, c) + "y");
        s.set("CFG_ALON", std::string(1, c));
        s.set("CFG_TAIL", std::string("x") + c);
        s.set("CFG_NEXT", std::string("dopo"));
        ASSERT_EQ(SAVEINI("CFG_*", file_, s), 0);
        const AccountSettings back = RESTOREINI(file_);
        EXPECT_EQ(back.size(), 5u) << b;
        EXPECT_EQ(back.text("CFG_MIDD"), std::string("x") + c + "y") << b;
        EXPECT_EQ(back.text("CFG_HEAD"), std::string(1, c) + "y") << b;
        EXPECT_EQ(back.text("CFG_NEXT"), "dopo") << b;
        if (c != ' ') {  // trailing blanks are no part of a text setting
            EXPECT_EQ(back.text("CFG_ALON"), std::string(1, c)) << b;
            EXPECT_EQ(back.text("CFG_TAIL"), std::string("x") + c) << b;
        }
        std::filesystem::remove(file_);
    }
}

// What the general-data dialog stores reads back as typed, for every character the files can
// hold, inside a name and as the last character of a name that fills its field.
TEST_F(SettingsFile, EveryCharacterOfABankNameReadsBack) {
    for (int b = 0x21; b < 256; ++b) {
        const std::string letter = zup::support::cp1252ToUtf8(std::string(1, static_cast<char>(b)));
        std::vector<std::string> banks = {"Banka " + letter + "parkasse"};
        // A no-break space that ends a full field scrambles to a trailing blank, and trailing
        // blanks are no part of a name.
        if (b != 0xA0) banks.push_back(std::string(34, 'B') + letter);
        for (const std::string& bank : banks) {
            AccountValues values;
            values.setBank(bank);
            values.setIban("IT60X0542811101000000123456");
            ASSERT_EQ(SAVEINI("CFG_*", file_, values.settings()), 0);
            const AccountValues back(RESTOREINI(file_));
            EXPECT_EQ(back.bank(), bank) << b;
            EXPECT_EQ(back.iban(), "IT60X0542811101000000123456") << b;
            std::filesystem::remove(file_);
        }
    }
}

// Only values holding one of those few bytes are written otherwise: every other file keeps the
// bytes it always had.
TEST_F(SettingsFile, ValuesWithoutLineBreakingBytesKeepTheirBytes) {
    AccountSettings s;
    s.set("CFG_0002", CRYPT("Banca d'Alba \xE8 \xFF\x9A "));
    s.set("CFG_LI01", std::string("AB	12"));
    ASSERT_EQ(SAVEINI("CFG_*", file_, s), 0);
    EXPECT_EQ(read(),
              "[Vars]\r\nCFG_0002=C\xC2\xE1\xEE\xE3\xE1\xA0\xE4\xA7\xC1\xEC\xE2\xE1\xA0"
              "\x68\xA0\x7F\x1A\xA0\r\nCFG_LI01=CAB\t12\r\n");
}

TEST_F(SettingsFile, AByteOrderMarkIsNoPartOfTheFirstLine) {
    write("\xEF\xBB\xBF[Vars]\r\nCFG_0001=CVELT_Software_ZUP\r\nCFG_0006=N12.5\r\n");
    const AccountSettings back = RESTOREINI(file_);
    EXPECT_EQ(back.text("CFG_0001"), "VELT_Software_ZUP");
    EXPECT_EQ(back.number("CFG_0006").units(), 125);
}

TEST_F(SettingsFile, KeepsOtherLinesReplacesInPlaceAppendsNewKeys) {
    write(
        "; commento\r\n[Altro]\r\nCFG_0001=Cnon toccare\r\n\r\n[vars]\r\ncfg_0002=Cvecchio\r\n"
        "ALTRA=123\r\n\r\n[Fine]\r\nX=1\r\n");
    AccountSettings s;
    s.set("CFG_0002", std::string("nuovo"));
    s.set("CFG_0003", std::string("aggiunto"));
    s.set("XYZ_0001", std::string("fuori maschera"));
    ASSERT_EQ(SAVEINI("CFG_*", file_, s), 0);
    EXPECT_EQ(read(),
              "; commento\r\n[Altro]\r\nCFG_0001=Cnon toccare\r\n\r\n[vars]\r\nCFG_0002=Cnuovo\r\n"
              "ALTRA=123\r\nCFG_0003=Caggiunto\r\n\r\n[Fine]\r\nX=1\r\n");
}

TEST_F(SettingsFile, DamagedFilesReadAsFarAsTheyGo) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t settings;
    };
    const Case cases[] = {
        {"NoSection", "CFG_0001=CVELT_Software_ZUP\r\n", 0},
        {"OtherSection", "[Varz]\r\nCFG_0001=CVELT_Software_ZUP\r\n", 0},
        {"UnknownLetter", "[Vars]\r\nCFG_0001=XVELT\r\nCFG_0002=Cok\r\n", 1},
        {"EmptyValue", "[Vars]\r\nCFG_0001=\r\n", 0},
        {"LongLine", "[Vars]\r\nCFG_0001=C" + std::string(1 << 20, 'x') + "\r\n", 1},
        {"BinaryJunk", std::string("\0\xFF", 2) + "\n[Vars]\n\x01=\x02\nCFG=N1..2\n=C\n[", 1},
        {"NoLineEnds", "[Vars]", 0},
    };
    for (const auto& c : cases) {
        write(c.bytes);
        EXPECT_EQ(RESTOREINI(file_).size(), c.settings) << c.name;
    }
    EXPECT_EQ(RESTOREINI((folder_ / "MISSING.CFG").string()).size(), 0u);
}

TEST_F(SettingsFile, AFailedWriteReportsItAndLeavesNoTemporaryFile) {
    std::filesystem::create_directory(file_);  // the name is taken by a folder
    AccountSettings s;
    s.set("CFG_0002", std::string("x"));
    EXPECT_NE(SAVEINI("CFG_*", file_, s), 0);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder_))
        ++entries;
    EXPECT_EQ(entries, 1);
}

}  // namespace
