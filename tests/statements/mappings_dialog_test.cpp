/*
 * Checks that the mappings dialog writes each account mapping as one numbered line of words.
 * Forgetting an entry hands its header key to the callback, and the dialog then lists whatever
 * mappings the callback returns. An account with no mappings gets a placeholder line and a
 * disabled forget button. The fixture tests then store two mappings on an open account, forget
 * them one at a time by header key, and check what is left.
 */
#include "statements/mappings_dialog.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include "movements/account_fixture.h"
#include "statements/mapping_editing.h"
#include "statements/statement_import.h"

namespace zup::statements {
namespace {

using Mappings = std::vector<ColumnMapping>;

const CellGrid kCard = {{"Data", "Descrizione", "Importo"}, {"03/01/2026", "CAFFE", "-1,50"}};
// The value-date column has the Ignored role, so the bank's expected line jumps from column 1 to
// column 3.
const CellGrid kBank = {{"Giorno", "Valuta", "Causale", "Dare", "Avere"},
                        {"03/15/2026", "03/16/2026", "RIMBORSO", "", "40.00"}};

ColumnMapping cardMapping() {
    return mappingOf(kCard, 0, {ColumnRole::Booking, ColumnRole::Description, ColumnRole::Amount});
}

ColumnMapping bankMapping() {
    return mappingOf(kBank, 0,
                     {ColumnRole::Booking, ColumnRole::Ignored, ColumnRole::Description,
                      ColumnRole::Debit, ColumnRole::Credit});
}

QStringList shown(const MappingsDialog& dialog) {
    QStringList lines;
    for (int i = 0; i < dialog.list()->count(); ++i)
        lines << dialog.list()->item(i)->text();
    return lines;
}

TEST(MappingsDialog, ListsTheMappingsInWordsAndForgetsTheOneChosen) {
    std::vector<std::string> forgotten;
    MappingsDialog dialog({cardMapping(), bankMapping()}, [&](const std::string& key) {
        forgotten.push_back(key);
        // Returns only the bank mapping, as the store would after forgetting the card one, so the
        // dialog's next list can be checked against it.
        return std::optional(Mappings{bankMapping()});
    });
    EXPECT_EQ(shown(dialog),
              (QStringList{"1. colonna 1: Data contabile; colonna 2: Descrizione; colonna 3: "
                           "Importo (uscite negative); date giorno, mese, anno; decimali con la "
                           "virgola",
                           "2. colonna 1: Data contabile; colonna 3: Descrizione; colonna 4: "
                           "Uscite; colonna 5: Entrate; date mese, giorno, anno; decimali con il "
                           "punto"}));
    dialog.forget(0);
    // Forgetting index 0 passes the card mapping's header key, and the list is rebuilt from the
    // callback's result and numbered from 1 again.
    EXPECT_EQ(forgotten, std::vector<std::string>{cardMapping().headerKey});
    EXPECT_EQ(shown(dialog).size(), 1);
    EXPECT_TRUE(shown(dialog)[0].startsWith("1. colonna 1: Data contabile; colonna 3:"));
}

TEST(MappingsDialog, AnAccountWithoutMappingsSaysSo) {
    MappingsDialog dialog({}, [](const std::string&) { return std::optional<Mappings>(); });
    EXPECT_EQ(shown(dialog), QStringList{"(il conto non ha tracciati)"});
    // The placeholder is not a mapping, so there is nothing for the button to forget.
    EXPECT_FALSE(dialog.forgetButton()->isEnabled());
}

class MappingEditing : public testing::AccountFixture {
  protected:
    // Opens the account before each test, so the mapping calls on base_ have an account to act on.
    MappingEditing() { openAccount(); }
};

TEST_F(MappingEditing, AForgottenMappingIsAskedForAgain) {
    ASSERT_TRUE(keepAccountMapping(base_, cardMapping()));
    ASSERT_TRUE(keepAccountMapping(base_, bankMapping()));
    EXPECT_EQ(forgetAccountMapping(base_, cardMapping().headerKey), Mappings{bankMapping()});
    EXPECT_EQ(accountMappings(base_), Mappings{bankMapping()});
    // One the account does not keep changes nothing.
    EXPECT_EQ(forgetAccountMapping(base_, cardMapping().headerKey), Mappings{bankMapping()});
    // Forgetting the last kept mapping leaves an empty list, not an error.
    EXPECT_EQ(forgetAccountMapping(base_, bankMapping().headerKey), Mappings{});
}

}  // namespace
}  // namespace zup::statements
