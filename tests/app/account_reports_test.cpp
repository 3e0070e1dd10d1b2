// The search, the issued-cheque register, the interest statement and the chart started from an
// account window: its list, order and current movement are the same afterwards.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QTimer>
#include <QtTest/QTest>
#include <filesystem>

#include "accounts/account_files.h"
#include "app/account_window.h"
#include "app/chart_dialog.h"
#include "app/main_window.h"
#include "app/shell.h"
#include "movements/category_source.h"
#include "movements/cheque_register_form.h"
#include "reports/interest_form.h"
#include "reports/search_form.h"
#include "support/program.h"
#include "support/storage/table_access.h"
#include "support/storage/work_areas.h"
#include "testing/scratch_folders.h"
#include "testing/scripted_port.h"
#include "ui/browse_view.h"

namespace {

namespace fs = std::filesystem;
using namespace zup;
using zup::testing::FormScript;

// Fixture for each test: a started program, a category table with the two categories the movements
// use, a main window and the shell built on it. Members are built before the constructor body
// runs, so scratch_ and port_ exist before the window is made.
class AccountReports : public ::testing::Test {
  protected:
    AccountReports() {
        // startUp has to succeed before the category table is written and before the window is
        // built. The table is written first, so the accounts opened later find both categories.
        EXPECT_TRUE(support::startUp());
        movements::writeCategoryTable(
            support::categoryTableFile(),
            {{"Prelievo bancomat", 0, "DARE"}, {"Assegno emesso", 0, "DARE"}});
        window_ = std::make_unique<app::MainWindow>(support::userFile());
        shell_ = std::make_unique<app::Shell>(*window_);
        window_->show();
    }
    // The shell goes before the window it was built on, and shutDown comes last, once no window is
    // left. The scratch folder, declared first, is destroyed after all of this.
    ~AccountReports() override {
        shell_.reset();
        window_.reset();
        support::shutDown();
    }

    // Creates the account files under the scratch root, appends four March movements and opens
    // their window through the shell. It returns the frame's active account window, which can be
    // null; each test asserts that it is not.
    app::AccountWindow* openAccount() {
        const std::string base = (scratch_.root() / "casa").string();
        support::WorkArea* table = accounts::createAccountFiles(base);
        EXPECT_TRUE(table);
        const struct {
            int day;
            std::int64_t cents;
            const char* category;
            const char* note;
        } movements[] = {{12, -150000, "Assegno emesso", "affitto"},
                         {3, -2550, "Prelievo bancomat", "SPESA"},
                         {7, -4000, "Assegno emesso", "spesa grande"},
                         {3, 10000, "Prelievo bancomat", ""}};
        for (const auto& m : movements) {
            // Each movement is one append, filled, committed and unlocked before the next DBAPP.
            support::DBAPP(*table);
            table->setDate("DATA", *support::Date::fromYmd(2024, 3, m.day));
            table->setDate("VALUTA", *support::Date::fromYmd(2024, 3, m.day));
            table->setAmount("IMPORTO", support::Amount::fromCents(m.cents));
            table->setText("CAUSALE", m.category);
            table->setText("NOTE", m.note);
            table->commit();
            table->unlock();
        }
        shell_->APRIFOGLIO(base, *table);
        // Lets the queued work of opening the window run, so activeAccountWindow finds it.
        QApplication::processEvents();
        return window_->activeAccountWindow();
    }

    // What the list shows: every cell of every row, and the current row.
    static std::pair<std::vector<std::string>, int> listed(app::AccountWindow& account) {
        // Cells are read row by row and column by column, so two results are equal only when both
        // the cells and their order match. The second value is the current row, which is -1 when
        // no row is current.
        const QAbstractItemModel* model = account.list()->model();
        std::vector<std::string> cells;
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column)
                cells.push_back(model->index(row, column).data().toString().toStdString());
        return {cells, account.list()->currentIndex().row()};
    }

    zup::testing::ScratchFolders scratch_{"reports"};
    zup::testing::ScriptedPort port_;
    std::unique_ptr<app::MainWindow> window_;
    std::unique_ptr<app::Shell> shell_;
};

// Alt+R on the list runs two scripted forms. The first gets "spesa" in the note field; the second
// is read. "SPESA" and "spesa grande" are both found, so the match ignores case, while "affitto"
// and the empty note are not. Afterwards the list, its current row, the table's record, painting
// and the message log are as they were.
TEST_F(AccountReports, SearchFromTheWindowLeavesItsListAsItWas) {
    app::AccountWindow* account = openAccount();
    ASSERT_NE(account, nullptr);
    account->list()->setCurrentRow(2);
    const auto before = listed(*account);
    const std::uint32_t record = account->table().recno();
    // Scripts are queued before the key press and used in order, one for each form shown, as
    // formsShown then confirms.
    port_.playForm(FormScript().type(reports::kNoteTextField, "spesa").press(201));
    std::string text;
    port_.playForm(FormScript()
                       .inspect([&](support::Form& form) {
                           EXPECT_EQ(form.layout().caption, "Ricerca movimenti [2]");
                           text = form.text(reports::kResultTextField);
                       })
                       .press(201));
    QTest::keyClick(account->list(), Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(port_.formsShown(), (std::vector<std::string>{"RICERCA", "RICERCA2"}));
    EXPECT_NE(text.find("SPESA"), std::string::npos);
    EXPECT_NE(text.find("spesa grande"), std::string::npos);
    QApplication::processEvents();
    EXPECT_EQ(listed(*account), before);
    EXPECT_EQ(account->table().recno(), record);
    EXPECT_TRUE(account->updatesEnabled());
    EXPECT_TRUE(port_.messages().empty());
}

// The register shows the cheques of the 7th (40,00) and of the 12th (1.500,00) with 40,00 first.
// The 12th was appended first, so the order comes from the dates. The highlighted row is left as
// it was.
TEST_F(AccountReports, TheChequesButtonShowsTheRegister) {
    app::AccountWindow* account = openAccount();
    ASSERT_NE(account, nullptr);
    account->list()->setCurrentRow(1);
    const auto before = listed(*account);
    std::string text;
    port_.playForm(FormScript()
                       .inspect([&](support::Form& form) {
                           EXPECT_EQ(form.layout().caption, "Assegni emessi");
                           text = form.text(movements::kRegisterTextField);
                       })
                       .press(201));
    // The form is scripted before the signal is emitted, and its text is captured while the form
    // is open. "ASSEGNI" is then the only form shown.
    emit account->chequesRequested();
    EXPECT_EQ(port_.formsShown(), std::vector<std::string>{"ASSEGNI"});
    EXPECT_LT(text.find("40,00"), text.find("1.500,00"));
    EXPECT_EQ(listed(*account), before);
    EXPECT_TRUE(port_.messages().empty());
}

// The menu item of the frame's "Visualizza" menu, found by its caption as the user sees it.
QAction* menuItem(QMainWindow& window, const QString& menu, const QString& item) {
    // The whole caption is compared, mnemonic ampersands included, so callers pass "V&isualizza".
    // Top-level actions without a menu are skipped, and null comes back when nothing matches.
    for (QAction* top : window.menuBar()->actions()) {
        if (top->text() != menu || !top->menu()) continue;
        for (QAction* action : top->menu()->actions())
            if (action->text() == item) return action;
    }
    return nullptr;
}

// The statement covers March with 10 typed as the debit rate. The balance is in credit on the 3rd
// (74,50) and on the 7th (34,50), so only the 12th onwards counts. 29.310 × 10 / 36.500 gives the
// 8,03 expected.
TEST_F(AccountReports, TheInterestStatementComesFromTheViewMenu) {
    app::AccountWindow* account = openAccount();
    ASSERT_NE(account, nullptr);
    account->list()->setCurrentRow(2);
    const auto before = listed(*account);
    const std::uint32_t record = account->table().recno();
    // The item must exist and be enabled while an account window is active; trigger then runs the
    // scripted "SCALARE" form.
    QAction* item = menuItem(*window_, "V&isualizza", "S&calare e interessi...");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    std::string text;
    port_.playForm(FormScript()
                       .type(reports::kInterestFromField, "01/03/2024")
                       .type(reports::kInterestToField, "31/03/2024")
                       .type(reports::kInterestDebitField, "10")
                       .press(reports::kInterestCalculateButton)
                       .inspect([&](support::Form& form) {
                           EXPECT_EQ(form.layout().caption, "Scalare e interessi");
                           text = form.text(reports::kInterestText);
                       })
                       .press(201));
    item->trigger();
    EXPECT_EQ(port_.formsShown(), std::vector<std::string>{"SCALARE"});
    // -25,50 + 100,00 on the 3rd, -40,00 on the 7th, -1.500,00 on the 12th: 1.465,50 x 20 days.
    EXPECT_NE(text.find("\r\nNumeri debitori: 29.310\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nInteressi debitori: 8,03\r\n"), std::string::npos) << text;
    QApplication::processEvents();
    EXPECT_EQ(listed(*account), before);
    EXPECT_EQ(account->table().recno(), record);
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(AccountReports, TheChartComesFromTheViewMenuAndDrawsThePeriodTyped) {
    // The chart is set from 01/02 to 30/04 2024, three months. March holds all four movements:
    // outflow 1.500,00 + 25,50 + 40,00 = 1.565,50, inflow 100,00, and a closing balance of 100,00
    // - 1.565,50 = -1.465,50.
    app::AccountWindow* account = openAccount();
    ASSERT_NE(account, nullptr);
    const auto before = listed(*account);
    QAction* item = menuItem(*window_, "V&isualizza", "&Grafico del conto...");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    // The dialog is modal: it is looked at and closed from the event loop it runs.
    bool seen = false;
    // Fires inside the modal loop that trigger starts. seen shows that the lambda reached its end,
    // because a failed ASSERT in the lambda only returns from the lambda.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<app::ChartDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->fromField()->setText("01/02/2024");
        dialog->toField()->setText("30/04/2024");
        // Applies the typed period before the chart is read.
        dialog->redraw();
        const auto& chart = dialog->view()->chart();
        ASSERT_TRUE(chart);
        ASSERT_EQ(chart->months.size(), 3u);
        EXPECT_EQ(chart->months[1].outflow, support::Amount::fromCents(156550));
        EXPECT_EQ(chart->months[1].inflow, support::Amount::fromCents(10000));
        EXPECT_EQ(chart->balance.back().balance, support::Amount::fromCents(-146550));
        seen = true;
        dialog->accept();
    });
    item->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(listed(*account), before);
    EXPECT_TRUE(port_.messages().empty());
}

}  // namespace
