#include "accounts/account_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "accounts/base_path.h"
#include "support/storage/table_access.h"
#include "support/storage/work_areas.h"
#include "test_printers.h"
#include "testing/scripted_port.h"

namespace {

using namespace zup::accounts;
using namespace zup::support;
namespace fs = std::filesystem;

class AccountFilesTest : public testing::Test {
  protected:
    AccountFilesTest() {
        folder_ = fs::temp_directory_path() / ("zup-account-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        base_ = (folder_ / "casa").string();
    }
    ~AccountFilesTest() override {
        CLOSEALL();
        fs::remove_all(folder_);
    }

    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string read(const std::string& file) const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void addMovement(int day, std::int64_t cents, const char* note) {
        DBAPP();
        WorkArea& area = currentArea();
        area.setDate("DATA", *Date::fromYmd(2024, 3, day));
        area.setAmount("IMPORTO", Amount::fromCents(cents));
        area.setText("NOTE", note);
        area.commit();
        area.unlock();
    }
    std::vector<std::string> notesInIndexOrder() {
        std::vector<std::string> notes;
        WorkArea& area = currentArea();
        for (area.goTop(); !area.eof(); area.skip()) {
            std::string note(area.record().text("NOTE"));
            notes.push_back(note.substr(0, note.find_last_not_of(' ') + 1));
        }
        return notes;
    }

    zup::testing::ScriptedPort port_;
    fs::path folder_;
    std::string base_;
};

TEST_F(AccountFilesTest, CreateMakesTheThreeFilesAndTheirSettings) {
    ASSERT_TRUE(createAccountFiles(base_));
    EXPECT_EQ(files(), (std::vector<std::string>{"CASA.CFG", "CASA.DBF", "CASA.NTX"}));
    EXPECT_EQ(read(settingsFile(base_)),
              "[Vars]\r\nCFG_0001=CVELT_Software_ZUP\r\nCFG_0002=C\r\nCFG_0003=C\r\n"
              "CFG_0004=C\r\nCFG_0005=C\r\nCFG_0006=N0\r\nCFG_9999=C\r\n");
    EXPECT_TRUE(currentArea().used());
    EXPECT_EQ(currentArea().fields().size(), 6u);
    EXPECT_TRUE(hasProgramSignature(base_));
    closeAccountTable(currentArea().alias(), base_);
    EXPECT_EQ(files(), (std::vector<std::string>{"CASA.CFG", "CASA.DBF"}));
}

TEST_F(AccountFilesTest, AFailedCreateLeavesNothingEvenWhenReplacing) {
    ASSERT_TRUE(createAccountFiles(base_));
    closeAccountTable(currentArea().alias(), base_);
    fs::remove(settingsFile(base_));
    fs::create_directory(settingsFile(base_));  // the settings file cannot be written
    std::ofstream(settingsFile(base_) + "/inside") << "x";
    EXPECT_FALSE(createAccountFiles(base_));
    EXPECT_FALSE(fs::exists(tableFile(base_)));
    EXPECT_FALSE(fs::exists(indexFile(base_)));
    EXPECT_FALSE(currentArea().used());
    EXPECT_FALSE(port_.messages().empty());
}

TEST_F(AccountFilesTest, OpenPacksAndOrdersByDateKeepingEntryOrder) {
    ASSERT_TRUE(createAccountFiles(base_));
    addMovement(10, -500, "terzo");
    addMovement(5, 1000, "primo");
    addMovement(10, 250, "quarto");
    addMovement(7, -100, "cancellato");
    addMovement(5, 300, "secondo");
    EXPECT_EQ(notesInIndexOrder(),
              (std::vector<std::string>{"primo", "secondo", "cancellato", "terzo", "quarto"}));
    // Delete one while the account is open: marked in the file until the next open.
    WorkArea& area = currentArea();
    for (area.goTop(); !area.eof() && area.record().text("NOTE").substr(0, 10) != "cancellato";)
        area.skip();
    DBDEL();
    EXPECT_EQ(notesInIndexOrder(),
              (std::vector<std::string>{"primo", "secondo", "terzo", "quarto"}));
    closeAccountTable(currentArea().alias(), base_);
    EXPECT_NE(read(tableFile(base_)).find("*"), std::string::npos);

    ASSERT_TRUE(openAccountTable(base_));
    EXPECT_EQ(currentArea().lastRec(), 4u);
    EXPECT_EQ(std::string(currentArea().record().text("NOTE")).substr(0, 6), "quarto");
    EXPECT_EQ(notesInIndexOrder(),
              (std::vector<std::string>{"primo", "secondo", "terzo", "quarto"}));
    EXPECT_EQ(read(tableFile(base_)).find("cancellato"), std::string::npos);
}

TEST_F(AccountFilesTest, SignatureCheck) {
    struct Case {
        const char* content;
        bool accepted;
    };
    for (const Case c : {Case{"[Vars]\r\nCFG_0001=CVELT_Software_ZUP\r\n", true},
                         Case{"[Vars]\r\nCFG_0001=CALTRO_PROGRAMMA\r\n", false},
                         Case{"[Vars]\r\nCFG_0001=CVELT_Software_ZUPX\r\n", false},
                         Case{"[Vars]\r\nCFG_0002=C\r\n", false},
                         Case{"[Altro]\r\nCFG_0001=CVELT_Software_ZUP\r\n", false}}) {
        std::ofstream(settingsFile(base_), std::ios::binary) << c.content;
        EXPECT_EQ(hasProgramSignature(base_), c.accepted) << c.content;
    }
    fs::remove(settingsFile(base_));
    EXPECT_FALSE(hasProgramSignature(base_));
}

}  // namespace
