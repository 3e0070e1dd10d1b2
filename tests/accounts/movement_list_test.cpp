#include "accounts/movement_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "accounts/account_files.h"
#include "support/storage/table_access.h"
#include "support/storage/work_areas.h"
#include "testing/scripted_port.h"

namespace {

using namespace zup;
namespace fs = std::filesystem;

class MovementListTest : public ::testing::Test {
  protected:
    MovementListTest() {
        folder_ = fs::temp_directory_path() / ("zup-list-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        EXPECT_TRUE(accounts::createAccountFiles((folder_ / "casa").string()));
    }
    ~MovementListTest() override {
        support::CLOSEALL();
        fs::remove_all(folder_);
    }
    void add(std::optional<int> day, std::int64_t cents, const char* category) {
        support::DBAPP();
        support::WorkArea& area = support::currentArea();
        if (day) area.setDate("DATA", *support::Date::fromYmd(2024, 5, *day));
        area.setAmount("IMPORTO", support::Amount::fromCents(cents));
        area.setText("CAUSALE", category);
        area.commit();
        area.unlock();
    }
    zup::testing::ScriptedPort port_;
    fs::path folder_;
};

TEST_F(MovementListTest, RowsInDateOrderWithTheirColumns) {
    add(20, 250000, "Accredito stipendio");
    add(std::nullopt, 0, "Senza data");
    add(3, -1999, "Citt\xE0");  // Windows-1252 in the file
    const accounts::MovementList list(support::currentArea().alias());
    ASSERT_EQ(list.rowCount(), 3);
    const std::uint32_t current = support::currentArea().recno();
    struct Row {
        const char* date;
        const char* amount;
        const char* bitmap;
        const char* category;
    };
    const Row expected[] = {{"        ", "0,00", "USCITA", "Senza data"},
                            {"03/05/2024", "19,99", "USCITA", "Città"},
                            {"20/05/2024", "2.500,00", "ENTRATA", "Accredito stipendio"}};
    for (int row = 0; row < 3; ++row) {
        const Row& e = expected[row];
        EXPECT_EQ(list.cellText(row, 0), e.date) << row;
        EXPECT_EQ(list.cellText(row, 1).substr(list.cellText(row, 1).find_first_not_of(' ')),
                  e.amount);
        EXPECT_EQ(list.cellText(row, 1).size(), 13u) << row;
        EXPECT_EQ(list.cellBitmap(row, 2), e.bitmap) << row;
        EXPECT_EQ(list.cellText(row, 3).substr(0, std::string(e.category).size()), e.category)
            << row;
        EXPECT_EQ(list.cellBitmap(row, 1), "") << row;
    }
    EXPECT_EQ(support::currentArea().recno(), current);  // reading rows does not move the table
    list.goToRow(0);
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(accounts::movementColumns().size(), 8u);
}

}  // namespace
