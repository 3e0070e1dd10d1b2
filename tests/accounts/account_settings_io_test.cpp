#include "accounts/account_settings_io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "testing/scripted_port.h"

namespace {

namespace fs = std::filesystem;
using namespace zup::accounts;

// A settings file the program may not replace is refused with the error rule's message for a
// file it cannot access, and nothing is written anywhere.
TEST(AccountSettingsWrite, ALinkedSettingsFileIsRefusedWithAMessage) {
    const fs::path folder =
        fs::temp_directory_path() / ("zup-settings-link-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "altro.cfg") << "[Vars]\r\nCFG_0006=N1\r\n";
    fs::create_symlink("altro.cfg", folder / "CONTO.CFG");
    zup::testing::ScriptedPort port;
    AccountSettings settings;
    settings.set("CFG_0006", Numeric(999999));

    EXPECT_FALSE(writeAccountSettings((folder / "CONTO").string(), settings));

    EXPECT_EQ(port.messages(), std::vector<std::string>{"Impossibile accedere al file " +
                                                        (folder / "CONTO.CFG").string() + "."});
    EXPECT_TRUE(fs::is_symlink(folder / "CONTO.CFG"));
    std::ifstream in(folder / "altro.cfg", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[Vars]\r\nCFG_0006=N1\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
    fs::remove_all(folder);
}

}  // namespace
