#include "support/program_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

TEST(ProgramSettings, ValueDateBalanceOnlyForSiInThatCase) {
    const auto file =
        std::filesystem::temp_directory_path() / ("zup-ini-" + std::to_string(::getpid()) + ".INI");
    struct Case {
        const char* content;
        bool expected;
    };
    for (const Case c : {Case{"[Parametri]\r\nSaldo valuta=Si\r\n", true},
                         Case{"[parametri]\r\nSALDO VALUTA = Si, sempre\r\n", true},
                         Case{"[Parametri]\r\nSaldo valuta=si\r\n", false},
                         Case{"[Parametri]\r\nSaldo valuta=SI\r\n", false},
                         Case{"[Parametri]\r\nSaldo valuta=No\r\n", false},
                         Case{"[Altro]\r\nSaldo valuta=Si\r\n", false}}) {
        std::ofstream(file, std::ios::binary) << c.content;
        EXPECT_EQ(zup::support::valueDateBalance(file.string()), c.expected) << c.content;
    }
    std::filesystem::remove(file);
    EXPECT_FALSE(zup::support::valueDateBalance(file.string()));  // no file: "No"
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ProgramSettings, AnAccountWindowsSizeIsKeptBesideTheRecentAccounts) {
    using zup::support::WindowSize;
    const auto file = std::filesystem::temp_directory_path() /
                      ("zup-user-" + std::to_string(::getpid()) + ".INI");
    std::ofstream(file, std::ios::binary) << "[Mru]\r\nMru1=/conti/CASA\r\n";
    EXPECT_EQ(zup::support::accountWindowSize(file.string()), std::nullopt);

    zup::support::rememberAccountWindowSize(file.string(), {1100, 640, false});
    EXPECT_EQ(zup::support::accountWindowSize(file.string()), (WindowSize{1100, 640, false}));
    zup::support::rememberAccountWindowSize(file.string(), {900, 500, true});
    EXPECT_EQ(zup::support::accountWindowSize(file.string()), (WindowSize{900, 500, true}));
    EXPECT_NE(readAll(file).find("Mru1=/conti/CASA\r\n"), std::string::npos) << readAll(file);
    std::filesystem::remove(file);
}

TEST(ProgramSettings, AWindowSizeThatIsNoSizeIsIgnored) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("zup-user-" + std::to_string(::getpid()) + ".INI");
    for (const char* sides :
         {"Larghezza=0\r\nAltezza=500\r\n", "Larghezza=-900\r\nAltezza=500\r\n",
          "Larghezza=900px\r\nAltezza=500\r\n", "Larghezza=900\r\n",
          "Larghezza=\r\nAltezza=500\r\n", "Larghezza=99999999999\r\nAltezza=500\r\n"}) {
        std::ofstream(file, std::ios::binary) << "[Finestra conto]\r\n" << sides;
        EXPECT_EQ(zup::support::accountWindowSize(file.string()), std::nullopt) << sides;
    }
    std::filesystem::remove(file);
}

}  // namespace
