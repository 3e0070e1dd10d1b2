#include "statements/rules_dialog.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

namespace zup::statements {
namespace {

const CategoryRule kRent{CategoryRule::Match::Contains, CategoryRule::Sign::Out, "affitto",
                         "Bonifico in uscita"};
const CategoryRule kSalary{CategoryRule::Match::Equals, CategoryRule::Sign::In, "stipendio",
                           "Altre entrate"};

QStringList shown(const RulesDialog& dialog) {
    QStringList lines;
    for (int i = 0; i < dialog.list()->count(); ++i)
        lines << dialog.list()->item(i)->text();
    return lines;
}

TEST(RulesDialog, ChangesGoToTheAccountAndTheListShowsItsRules) {
    std::vector<std::pair<std::size_t, int>> asked;
    bool keeps = true;
    RulesDialog dialog({kRent, kSalary}, [&](std::size_t index, int move) {
        asked.emplace_back(index, move);
        return keeps ? std::optional(std::vector<CategoryRule>{kSalary, kRent}) : std::nullopt;
    });
    EXPECT_EQ(shown(dialog),
              (QStringList{"1. uscite, descrizione contiene \"affitto\": Bonifico in uscita",
                           "2. entrate, descrizione uguale a \"stipendio\": Altre entrate"}));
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
    RulesDialog dialog({},
                       [](std::size_t, int) { return std::optional<std::vector<CategoryRule>>(); });
    EXPECT_EQ(shown(dialog), QStringList{"(il conto non ha regole)"});
    EXPECT_FALSE(dialog.list()->isEnabled());
}

}  // namespace
}  // namespace zup::statements
