// The reconciliation dialog on screen (offscreen): the bank's balance typed as every amount
// field reads it, and the confirmation asked while the dialog stays in front of the user.
#include "statements/reconcile_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "statements/reconciliation.h"
#include "testing/scripted_port.h"

namespace zup::statements {
namespace {

using support::Amount;

// A statement without a closing balance, with one row the books hold too; the books stand at
// 100,00 on its last day.
Reconciliation sample() {
    Statement statement;
    statement.layout = "UniCredit";
    StatementRow row;
    row.line = 1;
    row.booking = *support::Date::fromYmd(2026, 3, 5);
    row.amount = Amount::fromCents(-4000);
    row.description = "BONIFICO";
    statement.rows = {row};
    Books books;
    books.movements = {{1, row.booking, row.booking, row.amount, "Altre uscite", "", ""}};
    books.balanceAtLast = Amount::fromCents(10000);
    return Reconciliation(statement, books, ImportMemory());
}

TEST(ReconcileDialog, TheTypedBalanceIsReadAsEveryAmountField) {
    const struct {
        const char* typed;
        std::optional<std::int64_t> cents;
        const char* difference;
    } cases[] = {
        {"5012.34", 501234, "4.912,34"},
        {"5012,34", 501234, "4.912,34"},
        {"5.012,34", 501234, "4.912,34"},
        {"12.5", 1250, "-87,50"},
        {"1.500", 150000, "1.400,00"},
        {"-0.5", -50, "-100,50"},
        {"abc", std::nullopt, "indicare il saldo finale della banca"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Reconciliation reconciliation = sample();
        ReconcileDialog dialog(reconciliation);
        ASSERT_NE(dialog.bankBalanceField(), nullptr);
        dialog.bankBalanceField()->setText(c.typed);
        const auto bank = reconciliation.bankBalance();
        EXPECT_EQ(bank ? std::optional(bank->cents()) : std::nullopt, c.cents);
        EXPECT_EQ(dialog.difference()->text().toStdString(), c.difference);
    }
}

// Records, for each question, whether the dialog was on screen while it was asked.
class WatchingPort : public testing::ScriptedPort {
  public:
    bool showMessage(support::MessageKind kind, const std::string& title,
                     const std::string& text) override {
        dialogShown.push_back(dialog && dialog->isVisible());
        return ScriptedPort::showMessage(kind, title, text);
    }
    QWidget* dialog = nullptr;
    std::vector<bool> dialogShown;
};

TEST(ReconcileDialog, TheConfirmationIsAskedOverTheDialogWhichANoKeepsOpen) {
    WatchingPort port;
    Reconciliation reconciliation = sample();
    ReconcileDialog dialog(reconciliation);
    port.dialog = &dialog;
    dialog.show();
    dialog.confirmButton()->click();  // no balance typed yet: told, and still there
    dialog.bankBalanceField()->setText("90,00");
    const std::string question =
        "Il saldo della banca e quello del conto differiscono di -10,00.\r\n"
        "Confermi comunque la riconciliazione?";
    port.answer(false, question);
    dialog.confirmButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    port.answer(true, question);
    dialog.confirmButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.choice(), ReconcileReview::Choice::Confirm);
    EXPECT_EQ(port.messages().front(),
              "Indicare il saldo finale della banca:\r\nl'estratto conto non lo riporta.");
    EXPECT_EQ(port.dialogShown, (std::vector<bool>{true, true, true}));
}

}  // namespace
}  // namespace zup::statements
