#include "statements/import_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTableWidget>
#include <QtTest/QTest>

namespace zup::statements {
namespace {

using support::Amount;
using support::Date;

Date day(int y, int m, int d) {
    return *Date::fromYmd(y, m, d);
}

ImportPlan samplePlan() {
    Statement statement;
    statement.layout = "UniCredit";
    StatementRow rent;
    rent.booking = day(2026, 1, 9);
    rent.amount = Amount::fromCents(-65000);
    rent.description = "AFFITTO";
    StatementRow cheque = rent;
    cheque.amount = Amount::fromCents(30000);
    cheque.description = "VERSAMENTO ASSEGNO";
    StatementRow pending = rent;
    pending.kind = RowKind::Pending;
    statement.rows = {rent, cheque, pending};
    return ImportPlan(statement,
                      {{"Altre uscite", 0, "DARE"},
                       {"Altre entrate", 0, "AVERE"},
                       {"Assegno bancario versato", 3, "AVERE"}},
                      {}, {}, {});
}

TEST(ImportDialog, ChoicesAndCategoriesChangeThePlanAndTheTotals) {
    ImportPlan plan = samplePlan();
    ImportDialog dialog(plan, Amount::fromCents(100000), [](const CategoryRule&) { return true; });
    QTableWidget& table = *dialog.table();
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(dialog.totals()->text(),
              "Righe scelte: 2    Entrate: 300,00    Uscite: 650,00    Saldo attuale: 1.000,00"
              "    Saldo risultante: 650,00");
    // A pending row shows why and cannot be chosen.
    EXPECT_EQ(table.item(2, ImportDialog::kStatus)->text(), "scartato");
    EXPECT_EQ(table.item(2, ImportDialog::kReason)->text(), "non contabilizzato");
    EXPECT_FALSE(table.item(2, ImportDialog::kChosen)->flags() & Qt::ItemIsUserCheckable);

    table.item(0, ImportDialog::kChosen)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(plan.rows()[0].chosen);
    EXPECT_EQ(dialog.totals()->text(),
              "Righe scelte: 1    Entrate: 300,00    Uscite: 0,00    Saldo attuale: 1.000,00"
              "    Saldo risultante: 1.300,00");

    // Friday 9 plus three business days, Saturday counting.
    table.item(1, ImportDialog::kCategory)->setText("Assegno bancario versato");
    EXPECT_EQ(plan.rows()[1].category, "Assegno bancario versato");
    EXPECT_EQ(table.item(1, ImportDialog::kValueDate)->text(), "13/01/2026");
}

TEST(ImportDialog, RuleFromARowIsKeptAndAppliedToTheRowsItFits) {
    ImportPlan plan = samplePlan();
    std::vector<CategoryRule> kept;
    bool keeps = false;
    ImportDialog dialog(plan, Amount(), [&](const CategoryRule& rule) {
        kept.push_back(rule);
        return keeps;
    });
    dialog.table()->item(1, ImportDialog::kCategory)->setText("Assegno bancario versato");
    const CategoryRule rule = dialog.ruleFrom(1, "  versamento   assegno ");
    EXPECT_EQ(rule, (CategoryRule{CategoryRule::Match::Contains, CategoryRule::Sign::In,
                                  "versamento assegno", "Assegno bancario versato"}));
    // A rule that could not be kept changes nothing.
    const CategoryRule rent{CategoryRule::Match::Contains, CategoryRule::Sign::Out, "affitto",
                            "Altre entrate"};
    dialog.addRule(rent);
    EXPECT_EQ(plan.rows()[0].category, "Altre uscite");
    keeps = true;
    dialog.addRule(rent);
    EXPECT_EQ(kept.size(), 2u);
    EXPECT_EQ(plan.rows()[0].category, "Altre entrate");
    EXPECT_EQ(dialog.table()->item(0, ImportDialog::kCategory)->text(), "Altre entrate");
}

TEST(ImportDialog, EscapeWritesNothing) {
    ImportPlan plan = samplePlan();
    ImportDialog dialog(plan, Amount(), [](const CategoryRule&) { return true; });
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace zup::statements
