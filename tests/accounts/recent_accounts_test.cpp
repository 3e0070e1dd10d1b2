#include "accounts/recent_accounts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using zup::accounts::RecentAccounts;

class RecentAccountsTest : public testing::Test {
  protected:
    RecentAccountsTest()
        : file_((std::filesystem::temp_directory_path() /
                 ("zup-mru-" + std::to_string(::getpid()) + ".USR"))
                    .string()) {
        std::filesystem::remove(file_);
    }
    ~RecentAccountsTest() override { std::filesystem::remove(file_); }
    std::string file_;
};

TEST_F(RecentAccountsTest, NewestFirstAtMostTen) {
    RecentAccounts list(file_);
    for (int i = 1; i <= 12; ++i)
        list.save("/conti/conto" + std::to_string(i));
    const auto entries = RecentAccounts(file_).load();
    ASSERT_EQ(entries.size(), 10u);
    EXPECT_EQ(entries.front(), "/conti/conto12");
    EXPECT_EQ(entries.back(), "/conti/conto3");
}

// An entry for the same account moves up, however it was written: an old entry with the name as
// typed, or a path through a linked folder. Folders whose names differ in case are others.
TEST_F(RecentAccountsTest, AKnownAccountMovesUpHoweverItWasWritten) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(file_).replace_extension("");
    fs::create_directories(folder / "conti");
    std::ofstream(folder / "conti" / "CASA.DBF") << "x";
    fs::create_directory_symlink(folder / "conti", folder / "link");
    const std::string conti = (folder / "conti").string(), link = (folder / "link").string();

    RecentAccounts list(file_);
    list.save(conti + "/casa");  // as an older run remembered what was typed
    list.save("/conti/ufficio");
    list.save("/CONTI/ufficio");
    auto entries = list.save(conti + "/CASA");
    EXPECT_EQ(entries,
              (std::vector<std::string>{conti + "/CASA", "/CONTI/ufficio", "/conti/ufficio"}));
    EXPECT_EQ(list.load(), entries);
    EXPECT_EQ(list.save(conti + "/CASA"), entries);  // already first: nothing moves
    list.save("/conti/ufficio");
    entries = list.save(link + "/CASA");
    EXPECT_EQ(entries,
              (std::vector<std::string>{link + "/CASA", "/conti/ufficio", "/CONTI/ufficio"}));
    fs::remove_all(folder);
}

TEST_F(RecentAccountsTest, MissingFileIsAnEmptyList) {
    EXPECT_TRUE(RecentAccounts(file_).load().empty());
}

}  // namespace
