#include "movements/category_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "movements/account_fixture.h"
#include "support/forms/field_format.h"
#include "support/picture.h"
#include "support/storage/dbf_table.h"
#include "support/storage/drive_checks.h"
#include "support/storage/error_rule.h"
#include "support/text.h"

namespace {

using namespace zup::movements;
using zup::support::Form;
using zup::testing::FormScript;

std::string bytesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CategoryTable : public zup::testing::AccountFixture {
  protected:
    CategoryTable() {
        makeCategories({{"Prelievo bancomat", 0, "DARE"},
                        {"Bonifico in entrata", 0, "AVERE"},
                        {"Assegno emesso", 0, "DARE"},
                        {"Bollo", 0, "DARE"},
                        {"acquisto titoli", 2, "DARE"}});
    }
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const Category& c : ACAUSALI().rows)
            out.emplace_back(zup::support::trimRight(c.name));
        return out;
    }
    static std::vector<std::string> shownRows(Form& form) {
        const auto& list = form.control(kCategoryList);
        std::vector<std::string> rows;
        for (int row = 0; row < list.source->rowCount(); ++row)
            rows.push_back(list.source->cellText(row, 0) + "|" + list.source->cellText(row, 1) +
                           "|" + list.source->cellText(row, 2));
        return rows;
    }
    static int currentRow(Form& form) { return form.control(kCategoryList).current; }
};

TEST_F(CategoryTable, ListsTheRowsInStoredOrder) {
    port_.playForm(FormScript()
                       .inspect([](Form& form) {
                           EXPECT_EQ(form.layout().caption, "Causali");
                           EXPECT_EQ(
                               shownRows(form),
                               (std::vector<std::string>{
                                   "Prelievo bancomat|  0| DARE ", "Bonifico in entrata|  0| AVERE",
                                   "Assegno emesso|  0| DARE ", "Bollo|  0| DARE ",
                                   "acquisto titoli|  2| DARE "}));
                           EXPECT_EQ(currentRow(form), 0);
                           EXPECT_TRUE(form.control(kEditCategoryButton).enabled);
                       })
                       .press(201));
    CAUSALI();
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(CategoryTable, AddEditAndDelete) {
    port_.playForm(FormScript()
                       .press(kAddCategoryButton)
                       .inspect([](Form& form) {
                           EXPECT_EQ(shownRows(form).back(), "Storno addebito| -2| AVERE");
                           EXPECT_EQ(currentRow(form), 5);
                       })
                       .row(kCategoryList, 3)
                       .activate(kCategoryList)
                       .inspect([](Form& form) {
                           EXPECT_EQ(shownRows(form)[3], "Imposta di bollo|  0| DARE ");
                       })
                       .row(kCategoryList, 0)
                       .press(kDeleteCategoryButton)
                       .inspect([](Form& form) {
                           EXPECT_EQ(shownRows(form).size(), 5u);
                           EXPECT_EQ(currentRow(form), 0);
                       })
                       .press(201));
    port_.playForm(FormScript()
                       .inspect([](Form& form) {
                           EXPECT_EQ(form.layout().caption, "Aggiungi");
                           EXPECT_EQ(form.text(kCategoryDirectionField), "DARE");
                       })
                       .type(kCategoryNameField, "Storno addebito")
                       .type(kCategoryOffsetField, "-2")
                       .choose(kCategoryDirectionField, "AVERE")
                       .press(201));
    port_.playForm(FormScript()
                       .inspect([](Form& form) {
                           EXPECT_EQ(form.layout().caption, "Modifica");
                           EXPECT_EQ(zup::support::trimRight(form.text(kCategoryNameField)),
                                     "Bollo");
                       })
                       .type(kCategoryNameField, "Imposta di bollo")
                       .press(201));
    port_.answer(true, "Confermi la cancellazione?");
    CAUSALI();
    EXPECT_EQ(port_.messages(), std::vector<std::string>{"Confermi la cancellazione?"});
    EXPECT_EQ(names(),
              (std::vector<std::string>{"Bonifico in entrata", "Assegno emesso", "Imposta di bollo",
                                        "acquisto titoli", "Storno addebito"}));
    // Packed on close: the deleted row is gone from the file.
    zup::support::DBOPEN(true, zup::support::categoryTableFile(), "VEDI", true);
    EXPECT_EQ(zup::support::currentArea().lastRec(), 5u);
}

// The dialog refuses a table that cannot hold the categories before showing anything, and
// closes it unpacked: its deleted row is still in the file.
TEST_F(CategoryTable, ATableThatCannotHoldTheCategoriesIsLeftAsItWas) {
    using namespace zup::support;
    const std::string file = categoryTableFile();
    storage::Table::create(file,
                           {{"CAUSALE", 'C', 25, 0}, {"VALUTA", 'N', 3, 0}, {"TIPO", 'C', 4, 0}});
    WorkArea& table = DBOPEN(true, file, "SCRIVI");
    table.appendBlank();
    table.setText("CAUSALE", "Tolta");
    table.setDeleted(true);
    DBCLOSE("SCRIVI");
    const std::string before = bytesOf(file);
    EXPECT_FALSE(guarded(CAUSALI));
    EXPECT_EQ(port_.messages(), std::vector<std::string>{"Il file " + file + " risulta corrotto."});
    EXPECT_EQ(bytesOf(file), before);
    EXPECT_TRUE(areasInUse().empty());
}

TEST_F(CategoryTable, AnEmptyTableStillTakesANewRow) {
    makeCategories({});
    port_.playForm(FormScript()
                       .inspect([](Form& form) {
                           EXPECT_TRUE(shownRows(form).empty());
                           EXPECT_FALSE(form.control(kEditCategoryButton).enabled);
                           EXPECT_FALSE(form.control(kDeleteCategoryButton).enabled);
                       })
                       .press(kAddCategoryButton)
                       .inspect([](Form& form) {
                           EXPECT_TRUE(form.control(kEditCategoryButton).enabled);
                           EXPECT_TRUE(form.control(kDeleteCategoryButton).enabled);
                       })
                       .closeBox());
    port_.playForm(FormScript()
                       .press(201)  // an empty name is refused
                       .type(kCategoryNameField, "Giroconto")
                       .press(201));
    CAUSALI();
    EXPECT_EQ(port_.messages(), std::vector<std::string>{"Campo non valido."});
    EXPECT_EQ(names(), std::vector<std::string>{"Giroconto"});
}

TEST_F(CategoryTable, CancellingTheRowDialogWritesNothing) {
    port_.playForm(FormScript().press(kEditCategoryButton).press(201));
    port_.playForm(FormScript().type(kCategoryNameField, "Altro").press(202));
    port_.answer(true, "Annullo le modifiche?");
    CAUSALI();
    EXPECT_EQ(names().front(), "Prelievo bancomat");
}

TEST_F(CategoryTable, AFullDiskShowsTheRowDialogAgain) {
    zup::support::setFreeSpaceProbe([](const std::string&) { return std::uint64_t{10}; });
    port_.playForm(FormScript().press(kAddCategoryButton).press(201));
    port_.playForm(FormScript().type(kCategoryNameField, "Nuova").press(201));
    port_.playForm(FormScript()
                       .inspect([](Form& form) {
                           EXPECT_EQ(zup::support::trimRight(form.text(kCategoryNameField)),
                                     "Nuova");
                       })
                       .press(202));
    CAUSALI();
    EXPECT_EQ(port_.messages(), std::vector<std::string>{"Spazio su disco insufficiente."});
    EXPECT_EQ(names().size(), 5u);
}

// Type-ahead moves to the next row whose name begins with the letter, upper and lower case
// alike, going round from the top.
TEST_F(CategoryTable, TypeAheadCyclesThroughTheRowsOfALetter) {
    port_.playForm(FormScript()
                       .inspect([](Form& form) {
                           auto& list = form.control(kCategoryList);
                           auto typed = [&](char32_t c) {
                               form.userTypeAhead(list, c);
                               return list.current;
                           };
                           EXPECT_EQ(typed(U'b'), 1);
                           EXPECT_EQ(typed(U'B'), 3);
                           EXPECT_EQ(typed(U'b'), 1);
                           EXPECT_EQ(typed(U'A'), 2);
                           EXPECT_EQ(typed(U'a'), 4);
                           EXPECT_EQ(typed(U'z'), 4);
                           EXPECT_EQ(typed(U'p'), 0);
                       })
                       .press(201));
    CAUSALI();
}

TEST_F(CategoryTable, ATableInUseElsewhereIsNotOpened) {
    zup::support::DBOPEN(true, zup::support::categoryTableFile(), "ALTRO");
    zup::support::SELECT(9);
    CAUSALI();
    EXPECT_EQ(port_.messages(),
              std::vector<std::string>{"L'operazione non può essere effettuata in quanto il file è "
                                       "attualmente utilizzato da un altro utente."});
    EXPECT_TRUE(port_.formsShown().empty());
    EXPECT_EQ(zup::support::currentAreaNumber(), 9);
}

TEST_F(CategoryTable, AMissingTableIsReported) {
    std::filesystem::remove(zup::support::categoryTableFile());
    zup::support::SELECT(4);
    EXPECT_THROW(CAUSALI(), zup::support::AbortSignal);
    EXPECT_EQ(port_.messages(), std::vector<std::string>{"Impossibile aprire il file " +
                                                         zup::support::categoryTableFile() + "."});
    EXPECT_FALSE(std::filesystem::exists(zup::support::categoryTableFile()));
    EXPECT_EQ(zup::support::currentAreaNumber(), 4);
}

// An account window repainting its balance selects its table while the dialog is up; the
// dialog's rows and commands stay on the category table.
TEST_F(CategoryTable, AnotherTableSelectedWhileTheDialogIsUpGetsNothing) {
    openAccount();
    const int accountArea = zup::support::currentAreaNumber();
    port_.playForm(FormScript()
                       .inspect([&](Form&) { zup::support::SELECT(accountArea); })
                       .press(kAddCategoryButton)
                       .inspect([&](Form& form) {
                           zup::support::SELECT(accountArea);
                           EXPECT_EQ(shownRows(form).size(), 6u);
                           form.userTypeAhead(form.control(kCategoryList), U'p');
                           EXPECT_EQ(currentRow(form), 0);
                       })
                       .press(201));
    port_.playForm(FormScript().type(kCategoryNameField, "Giroconto").press(201));
    CAUSALI();
    EXPECT_EQ(names().back(), "Giroconto");
    EXPECT_EQ(zup::support::area(accountArea).lastRec(), 0u);
    EXPECT_EQ(zup::support::currentAreaNumber(), accountArea);
}

}  // namespace
