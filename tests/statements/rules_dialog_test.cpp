/*
 * Tests the dialog listing an account's category rules, and the functions that edit those rules in
 * the account's settings. The dialog is given the rules, the category names and two callbacks. One
 * is asked to move or change a rule by index and offset, and the other to put a new or edited
 * rule. Each callback returns the account's rules after the change, or nothing when the account
 * could not keep it, and the list is redrawn from what it returns. A zero-delay timer fills the
 * rule form by finding the active modal widget once a button opens it.
 */
#include "statements/rules_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "movements/account_fixture.h"
#include "statements/rule_dialog.h"
#include "statements/rule_editing.h"
#include "statements/statement_import.h"

namespace zup::statements {
namespace {

using Rules = std::vector<CategoryRule>;

// Their list lines below show how sign, match, text and category are written, one line per rule
// numbered from 1.
const CategoryRule kRent{CategoryRule::Match::Contains, CategoryRule::Sign::Out, "affitto",
                         "Bonifico in uscita"};
const CategoryRule kSalary{CategoryRule::Match::Equals, CategoryRule::Sign::In, "stipendio",
                           "Altre entrate"};
const QStringList kCategories{"Altre entrate", "Bonifico in uscita", "Altre uscite"};

QStringList shown(const RulesDialog& dialog) {
    QStringList lines;
    for (int i = 0; i < dialog.list()->count(); ++i)
        lines << dialog.list()->item(i)->text();
    return lines;
}

// Put callback for tests in which no rule may be put: any call fails the test.
std::optional<Rules> noPut(std::optional<std::size_t>, const CategoryRule&) {
    ADD_FAILURE() << "no rule should be put";
    return std::nullopt;
}

// Fills the rule's form once `open` brings it up, and accepts it.
void inRuleForm(const std::function<void(RuleDialog&)>& fill, const std::function<void()>& open) {
    // Queued before open, because open does not return while the form runs modally; the timer
    // fires inside that modal loop.
    QTimer::singleShot(0, [fill] {
        auto* form = qobject_cast<RuleDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        fill(*form);
        // Accepting closes the form, letting open return and the dialog call its put callback.
        form->accept();
    });
    open();
}

TEST(RulesDialog, ChangesGoToTheAccountAndTheListShowsItsRules) {
    std::vector<std::pair<std::size_t, int>> asked;
    bool keeps = true;
    // Each call to the change callback is recorded, and the callback answers with the two rules
    // swapped while keeps is true.
    RulesDialog dialog(
        {kRent, kSalary}, kCategories,
        [&](std::size_t index, int move) {
            asked.emplace_back(index, move);
            return keeps ? std::optional(Rules{kSalary, kRent}) : std::nullopt;
        },
        noPut);
    EXPECT_EQ(shown(dialog),
              (QStringList{"1. uscite, descrizione contiene \"affitto\": Bonifico in uscita",
                           "2. entrate, descrizione uguale a \"stipendio\": Altre entrate"}));
    // change(1, -1) asks to move rule 1 up; the swapped list returned is shown, and the moved rule
    // stays selected at row 0.
    dialog.change(1, -1);
    EXPECT_EQ(asked, (std::vector<std::pair<std::size_t, int>>{{1, -1}}));
    EXPECT_EQ(shown(dialog)[0], "1. entrate, descrizione uguale a \"stipendio\": Altre entrate");
    // The rule moved stays the one chosen.
    EXPECT_EQ(dialog.list()->currentRow(), 0);

    // A change the account could not keep leaves the list as it was.
    keeps = false;
    const QStringList before = shown(dialog);
    dialog.change(0, 0);
    EXPECT_EQ(shown(dialog), before);
}

TEST(RulesDialog, AnAccountWithoutRulesSaysSo) {
    // With no rules, a single placeholder line is shown, the list and the edit button are
    // disabled, and adding stays possible.
    RulesDialog dialog(
        {}, kCategories, [](std::size_t, int) { return std::optional<Rules>(); }, noPut);
    EXPECT_EQ(shown(dialog), QStringList{"(il conto non ha regole)"});
    EXPECT_FALSE(dialog.list()->isEnabled());
    EXPECT_FALSE(dialog.editButton()->isEnabled());
    EXPECT_TRUE(dialog.addButton()->isEnabled());
}

TEST(RulesDialog, ANewRuleAndAnEditedOneGoThroughTheRulesForm) {
    std::vector<std::pair<std::optional<std::size_t>, CategoryRule>> put;
    Rules account{kRent, kSalary};
    // The put callback records each call and applies it to account: by index when one is given,
    // otherwise by appending.
    RulesDialog dialog(
        account, kCategories, [](std::size_t, int) { return std::optional<Rules>(); },
        [&](std::optional<std::size_t> index, const CategoryRule& rule) {
            put.emplace_back(index, rule);
            if (index)
                account[*index] = rule;
            else
                account.push_back(rule);
            return std::optional(account);
        });
    const CategoryRule fee{CategoryRule::Match::Equals, CategoryRule::Sign::Any, "canone",
                           "Altre uscite"};
    inRuleForm(
        [](RuleDialog& form) {
            EXPECT_FALSE(form.acceptButton()->isEnabled());  // no text yet
            EXPECT_EQ(form.focusWidget(), form.text());
            form.match()->setCurrentText("è uguale a");
            // The text is typed with spaces around it and arrives as "canone", which the
            // comparison with fee shows.
            form.text()->setText("  canone ");
            form.sign()->setCurrentText("in entrata e in uscita");
            form.category()->setCurrentText("Altre uscite");
            EXPECT_TRUE(form.acceptButton()->isEnabled());
        },
        [&] { dialog.addButton()->click(); });
    ASSERT_EQ(put.size(), 1u);
    // Adding passes no index, and the new rule, appended as row 2, the last, becomes the selected
    // one.
    EXPECT_EQ(put[0].first, std::nullopt);
    EXPECT_EQ(put[0].second, fee);
    EXPECT_EQ(dialog.list()->currentRow(), 2);

    // The form starts from the rule chosen; only what is changed changes.
    dialog.list()->setCurrentRow(0);
    inRuleForm(
        [](RuleDialog& form) {
            EXPECT_EQ(form.text()->text(), "affitto");
            EXPECT_EQ(form.sign()->currentText(), "in uscita");
            EXPECT_EQ(form.category()->currentText(), "Bonifico in uscita");
            form.category()->setCurrentText("Altre uscite");
        },
        [&] { dialog.editButton()->click(); });
    ASSERT_EQ(put.size(), 2u);
    // Editing passes the selected row's index; only the category differs from kRent.
    EXPECT_EQ(put[1].first, std::optional<std::size_t>(0));
    CategoryRule rent = kRent;
    rent.category = "Altre uscite";
    EXPECT_EQ(put[1].second, rent);
    EXPECT_EQ(shown(dialog)[0], "1. uscite, descrizione contiene \"affitto\": Altre uscite");
}

class RuleEditing : public testing::AccountFixture {
  protected:
    RuleEditing() { openAccount(); }
};

// Both functions return the account's rules after the change. An index past the end, 2 when there
// are two rules, leaves them as they were, and accountRules reads back the same list.
TEST_F(RuleEditing, ARuleIsChangedInItsPlaceAndANewOneGoesLast) {
    const CategoryRule fee{CategoryRule::Match::Equals, CategoryRule::Sign::Any, "canone",
                           "Altre uscite"};
    EXPECT_EQ(appendAccountRule(base_, kRent), (Rules{kRent}));
    EXPECT_EQ(appendAccountRule(base_, kSalary), (Rules{kRent, kSalary}));
    EXPECT_EQ(editAccountRule(base_, 0, fee), (Rules{fee, kSalary}));
    // No such rule: nothing changes.
    EXPECT_EQ(editAccountRule(base_, 2, kRent), (Rules{fee, kSalary}));
    EXPECT_EQ(accountRules(base_), (Rules{fee, kSalary}));
}

}  // namespace
}  // namespace zup::statements
