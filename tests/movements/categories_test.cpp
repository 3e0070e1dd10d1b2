#include "movements/categories.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iterator>
#include <utility>

#include "movements/account_fixture.h"
#include "support/picture.h"
#include "support/storage/dbf_table.h"
#include "support/text.h"

namespace {

using namespace zup::movements;

class Categories : public zup::testing::AccountFixture {};

TEST_F(Categories, ListsTheLiveRowsInStoredOrder) {
    makeCategories({{"Prelievo", 0, "DARE"}, {"Versamento", 3, "AVERE"}, {"Storno", -2, "AVERE"}});
    {
        zup::support::DBOPEN(true, zup::support::categoryTableFile(), "TOGLI");
        zup::support::currentArea().goTo(2);
        zup::support::DBDEL();
        zup::support::DBCLOSE("TOGLI");
    }
    zup::support::SELECT(7);
    const CategoryLists lists = ACAUSALI();
    EXPECT_TRUE(lists.complete);
    ASSERT_EQ(lists.rows.size(), 2u);
    EXPECT_EQ(lists.rows[0].name, "Prelievo                 ");  // as stored, 25 wide
    EXPECT_EQ(lists.rows[0].offset, 0);
    EXPECT_EQ(lists.rows[0].direction, "DARE ");
    EXPECT_EQ(lists.rows[1].offset, -2);
    EXPECT_EQ(lists.rows[1].direction, "AVERE");
    EXPECT_EQ(zup::support::currentAreaNumber(), 7);
    EXPECT_TRUE(zup::support::areasInUse().empty());
}

TEST_F(Categories, AMissingTableIsReportedAndGivesNoRows) {
    zup::support::SELECT(3);
    const CategoryLists lists = ACAUSALI();
    EXPECT_FALSE(lists.complete);
    EXPECT_TRUE(lists.rows.empty());
    EXPECT_EQ(port_.messages(), std::vector<std::string>{"Impossibile aprire il file " +
                                                         zup::support::categoryTableFile() + "."});
    EXPECT_EQ(zup::support::currentAreaNumber(), 3);
}

TEST_F(Categories, OffsetsOfAWiderForeignFieldAreHeldToWhatACategoryCanHold) {
    // Another program wrote the table with an eleven-digit VALUTA.
    const std::string file = zup::support::categoryTableFile();
    zup::support::storage::Table::create(
        file, {{"CAUSALE", 'C', 25, 0}, {"VALUTA", 'N', 11, 0}, {"TIPO", 'C', 5, 0}});
    const std::pair<const char*, int> cases[] = {
        {"2147483648", 999}, {"-2147483648", -99}, {"1000", 999}, {"-100", -99},
        {"999", 999},        {"-99", -99},         {"3", 3},
    };
    {
        zup::support::WorkArea& table = zup::support::DBOPEN(true, file, "ESTERNA");
        for (const auto& [stored, offset] : cases) {
            table.appendBlank();
            table.setText("CAUSALE", stored);
            table.setText("VALUTA", stored);
        }
        zup::support::DBCLOSE(table);
    }
    const CategoryLists lists = ACAUSALI();
    ASSERT_EQ(lists.rows.size(), std::size(cases));
    for (std::size_t i = 0; i < lists.rows.size(); ++i)
        EXPECT_EQ(lists.rows[i].offset, cases[i].second) << cases[i].first;
}

TEST_F(Categories, AReadOnlyTableIsReadAll) {
    makeCategories({{"Prelievo", 0, "DARE"}, {"Versamento", 3, "AVERE"}});
    ::chmod(zup::support::categoryTableFile().c_str(), 0444);
    // Root may write anywhere: the reading is done by a user who may not.
    const pid_t child = ::fork();
    if (child == 0) {
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(4);
        const CategoryLists lists = ACAUSALI();
        ::_exit(lists.complete && lists.rows.size() == 2 && port_.messages().empty() ? 0 : 1);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// CAUSALI.DBF with `fields`, holding a live "Versamento" row (money in, 3 days) and a deleted one.
void writeCategoryTableWith(const std::vector<zup::support::FieldSpec>& fields) {
    using namespace zup::support;
    storage::Table::create(categoryTableFile(), fields);
    WorkArea& table = DBOPEN(true, categoryTableFile(), "SCRIVI");
    for (const char* name : {"Versamento", "Tolta"}) {
        table.appendBlank();
        table.setText("CAUSALE", name);
        if (table.fieldIndex("VALUTA") >= 0) table.setText("VALUTA", "  3");
        table.setText("TIPO", "AVERE");
    }
    table.setDeleted(true);
    DBCLOSE("SCRIVI");
}

std::vector<zup::support::FieldSpec> categoryFieldsWith(const zup::support::FieldSpec& changed) {
    std::vector<zup::support::FieldSpec> fields = categoryFields();
    for (zup::support::FieldSpec& f : fields)
        if (f.name == changed.name) f = changed;
    return fields;
}

// A category table whose fields cannot hold a category is refused as damaged: a TIPO of four
// letters would turn every "AVERE" into money out.
TEST_F(Categories, ATableThatCannotHoldTheCategoriesIsRefused) {
    struct Case {
        const char* name;
        std::vector<zup::support::FieldSpec> fields;
    };
    const Case refused[] = {
        {"TIPO narrower", categoryFieldsWith({"TIPO", 'C', 4, 0})},
        {"VALUTA a text field", categoryFieldsWith({"VALUTA", 'C', 3, 0})},
        {"VALUTA with a decimal", categoryFieldsWith({"VALUTA", 'N', 4, 1})},
        {"VALUTA narrower", categoryFieldsWith({"VALUTA", 'N', 2, 0})},
        {"CAUSALE narrower", categoryFieldsWith({"CAUSALE", 'C', 20, 0})},
        {"no VALUTA", {{"CAUSALE", 'C', 25, 0}, {"TIPO", 'C', 5, 0}}},
    };
    const std::string message =
        "Il file " + zup::support::categoryTableFile() + " risulta corrotto.";
    for (const Case& c : refused) {
        writeCategoryTableWith(c.fields);
        port_.clear();
        const CategoryLists lists = ACAUSALI();
        EXPECT_FALSE(lists.complete) << c.name;
        EXPECT_TRUE(lists.rows.empty()) << c.name;
        EXPECT_EQ(port_.messages(), std::vector<std::string>{message}) << c.name;
        EXPECT_TRUE(zup::support::areasInUse().empty()) << c.name;
    }
}

TEST_F(Categories, WiderAndMoreFieldsInAnyOrderAreFine) {
    writeCategoryTableWith({{"NOTE", 'C', 10, 0},
                            {"TIPO", 'C', 8, 0},
                            {"CAUSALE", 'C', 40, 0},
                            {"VALUTA", 'N', 5, 0}});
    const CategoryLists lists = ACAUSALI();
    EXPECT_TRUE(lists.complete);
    ASSERT_EQ(lists.rows.size(), 1u);
    EXPECT_EQ(zup::support::trimRight(lists.rows[0].name), "Versamento");
    EXPECT_EQ(lists.rows[0].offset, 3);
    EXPECT_TRUE(isMoneyIn(lists.rows[0].direction));
    EXPECT_TRUE(port_.messages().empty());
}

TEST(CategoryRules, DirectionsAndIssuedChequesArePrefixes) {
    struct Case {
        const char* text;
        bool moneyIn;
        bool issuedCheque;
    };
    const Case cases[] = {
        {"AVERE", true, false},
        {"AVERE   ", true, false},
        {"avere", false, false},
        {"DARE", false, false},
        {"", false, false},
        {"Assegno emesso", false, true},
        {"Assegno emesso n. 2 conto", false, true},
        {"Assegno emesso   ", false, true},
        {"assegno emesso", false, false},
        {"Assegno", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isMoneyIn(c.text), c.moneyIn) << c.text;
        EXPECT_EQ(isIssuedCheque(c.text), c.issuedCheque) << c.text;
    }
}

}  // namespace
