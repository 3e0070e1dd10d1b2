#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>
#include <fstream>

#include "accounts/account_files.h"
#include "accounts/base_path.h"
#include "app/account_window.h"
#include "app/balance_bar.h"
#include "app/shell.h"
#include "support/program.h"
#include "support/storage/table_access.h"
#include "support/storage/work_areas.h"
#include "testing/scratch_folders.h"
#include "testing/scripted_port.h"
#include "ui/browse_view.h"
#include "ui/key_state.h"

namespace {

namespace fs = std::filesystem;
using namespace zup;

// A run of the program in a scratch folder, with its main window.
class MainWindowTest : public ::testing::Test {
  protected:
    MainWindowTest() {
        EXPECT_TRUE(support::startUp());
        ui::KeyState::install();
        window_ = std::make_unique<app::MainWindow>(support::userFile());
        shell_ = std::make_unique<app::Shell>(*window_);
        window_->resize(1100, 600);
        window_->show();
    }
    ~MainWindowTest() override {
        shell_.reset();
        window_.reset();
        support::shutDown();
    }

    // An account with movements, shown in its window.
    app::AccountWindow* openAccount(const std::string& name,
                                    std::vector<std::pair<int, std::int64_t>> movements) {
        const std::string base = (root_ / name).string();
        support::WorkArea* table = accounts::createAccountFiles(base);
        EXPECT_TRUE(table);
        for (const auto& [day, cents] : movements) {
            support::WorkArea& area = *table;
            support::DBAPP(area);
            area.setDate("DATA", *support::Date::fromYmd(2024, 3, day));
            area.setDate("VALUTA", *support::Date::fromYmd(2024, 3, day));
            area.setAmount("IMPORTO", support::Amount::fromCents(cents));
            area.setText("CAUSALE", "Prelievo bancomat");
            area.commit();
            area.unlock();
        }
        shell_->APRIFOGLIO(base, *table);
        QApplication::processEvents();
        return window_->activeAccountWindow();
    }

    zup::testing::ScratchFolders scratch_{"mainwindow"};
    const fs::path root_ = scratch_.root();
    zup::testing::ScriptedPort port_;
    std::unique_ptr<app::MainWindow> window_;
    std::unique_ptr<app::Shell> shell_;
};

TEST_F(MainWindowTest, AnAccountWindowListsItsMovementsWithTheBalance) {
    app::AccountWindow* account = openAccount("casa", {{12, 150000}, {3, -2550}, {7, 0}});
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->windowTitle().toStdString(),
              (root_ / "casa").string() + "     BANCA:      IBAN: ");
    const QAbstractItemModel* rows = account->list()->model();
    ASSERT_EQ(rows->rowCount(), 3);
    EXPECT_EQ(rows->index(0, 0).data().toString().toStdString(), "03/03/2024");
    EXPECT_EQ(rows->index(0, 1).data().toString().trimmed().toStdString(), "25,50");
    EXPECT_EQ(rows->index(2, 1).data().toString().trimmed().toStdString(), "1.500,00");
    EXPECT_EQ(account->bar()->balanceText().toStdString(), "SALDO: 1.474,50");
    EXPECT_TRUE(shell_->APERTO((root_ / "casa").string()));
    EXPECT_FALSE(shell_->APERTO((root_ / "CASA").string()));

    fs::create_directories(fs::path(BUILD_SHOTS));
    window_->grab().save(QString(BUILD_SHOTS) + "/main_window.png");
}

TEST_F(MainWindowTest, DeletingAMovementRefreshesListAndBalance) {
    app::AccountWindow* account = openAccount("casa", {{1, 10000}, {2, -4000}});
    ASSERT_NE(account, nullptr);
    account->list()->setCurrentRow(1);
    port_.answer(true);
    account->deleteMovement();
    EXPECT_EQ(port_.messages(), std::vector<std::string>{"Confermi la cancellazione?"});
    EXPECT_EQ(account->list()->model()->rowCount(), 1);
    EXPECT_EQ(account->bar()->balanceText().toStdString(), "SALDO: 100,00");
}

TEST_F(MainWindowTest, EscHeldKeepsTheWindowOpenClosingRemovesTheIndex) {
    app::AccountWindow* account = openAccount("casa", {});
    ASSERT_NE(account, nullptr);
    const std::string index = accounts::indexFile((root_ / "casa").string());
    EXPECT_TRUE(fs::exists(index));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(account, &press);
    window_->mdiArea()->closeAllSubWindows();
    EXPECT_EQ(window_->accountWindows().size(), 1u);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(account, &release);
    window_->mdiArea()->closeAllSubWindows();
    QApplication::processEvents();
    EXPECT_TRUE(window_->accountWindows().empty());
    EXPECT_FALSE(fs::exists(index));
    EXPECT_TRUE(fs::exists(accounts::tableFile((root_ / "casa").string())));
}

TEST_F(MainWindowTest, ARecentAccountWhoseNameIsNotUtf8OpensUnderItsOwnName) {
    const std::string base =
        (root_ / "conto\xE8").string();  // Latin-1, as another program wrote it
    support::WorkArea* table = accounts::createAccountFiles(base);
    ASSERT_TRUE(table);
    accounts::closeAccountTable(table->alias(), base);
    window_->rememberAccount(base);
    QAction* recent = nullptr;
    for (QAction* action : window_->findChildren<QAction*>())
        if (action->statusTip() == "Apre questo conto") recent = action;
    ASSERT_NE(recent, nullptr);
    recent->trigger();
    QApplication::processEvents();
    ASSERT_EQ(window_->accountWindows().size(), 1u);
    EXPECT_EQ(window_->accountWindows().front()->basePath(), base);
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(MainWindowTest, TwoAccountsEachShowTheirOwnBalance) {
    app::AccountWindow* first = openAccount("casa", {{1, 10000}});
    app::AccountWindow* second = openAccount("ufficio", {{1, -2000}});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->bar()->balanceText().toStdString(), "SALDO: 100,00");
    EXPECT_EQ(second->bar()->balanceText().toStdString(), "SALDO: -20,00");
    // Repaints, menu updates and list reads leave the selection alone.
    support::SELECT(first->table().number());
    second->bar()->balanceText();
    window_->mdiArea()->setActiveSubWindow(window_->mdiArea()->subWindowList().back());
    second->list()->model()->index(0, 0).data();
    EXPECT_EQ(support::currentAreaNumber(), first->table().number());
}

// Whether a window lies whole in the workspace and its list shows the NOTE column whole.
void expectWholeWithEveryColumn(QMdiArea& area, QMdiSubWindow& sub, app::AccountWindow& account) {
    EXPECT_TRUE(area.viewport()->rect().contains(sub.geometry()))
        << sub.geometry().x() << "," << sub.geometry().y() << " " << sub.width() << "x"
        << sub.height();
    QHeaderView* header = account.list()->horizontalHeader();
    const int note = 6;
    ASSERT_EQ(account.list()->model()->headerData(note, Qt::Horizontal).toString(), "NOTE");
    EXPECT_LE(header->sectionPosition(note) + header->sectionSize(note),
              account.list()->viewport()->width());
}

TEST_F(MainWindowTest, AccountWindowsOpenInsideTheWorkspaceShowingEveryColumn) {
    window_->resize(1280, 760);
    QApplication::processEvents();
    for (const char* name : {"casa", "ufficio", "mare"}) {
        SCOPED_TRACE(name);
        app::AccountWindow* account = openAccount(name, {{1, 10000}});
        ASSERT_NE(account, nullptr);
        QMdiSubWindow* sub = window_->mdiArea()->activeSubWindow();
        expectWholeWithEveryColumn(*window_->mdiArea(), *sub, *account);
    }
    // Each one below and right of the one before.
    const QList<QMdiSubWindow*> subs = window_->mdiArea()->subWindowList();
    EXPECT_LT(subs[0]->pos().x(), subs[1]->pos().x());
    EXPECT_LT(subs[0]->pos().y(), subs[1]->pos().y());
}

TEST_F(MainWindowTest, AWindowOpenedBeforeTheFrameHadItsSizeGrowsWithIt) {
    window_->resize(500, 350);  // the frame as it starts, before the window manager maximises it
    QApplication::processEvents();
    app::AccountWindow* account = openAccount("casa", {{1, 10000}});
    ASSERT_NE(account, nullptr);
    window_->resize(1280, 760);
    QApplication::processEvents();
    expectWholeWithEveryColumn(*window_->mdiArea(), *window_->mdiArea()->activeSubWindow(),
                               *account);
    // A window the user has sized stays as the user left it.
    QMdiSubWindow* sub = window_->mdiArea()->activeSubWindow();
    sub->resize(300, 200);
    window_->resize(1200, 700);
    QApplication::processEvents();
    EXPECT_EQ(sub->size(), QSize(300, 200));
}

TEST_F(MainWindowTest, AMinimisedWindowNamesItsAccountInItsTooltip) {
    app::AccountWindow* account = openAccount("casa", {{1, 10000}});
    ASSERT_NE(account, nullptr);
    QMdiSubWindow* sub = window_->mdiArea()->activeSubWindow();
    const QString title = sub->windowTitle();
    sub->showMinimized();
    QApplication::processEvents();
    EXPECT_TRUE(sub->toolTip().startsWith("casa\n")) << sub->toolTip().toStdString();
    EXPECT_EQ(sub->windowTitle(), title);  // the title stays what it is
    sub->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(sub->toolTip().toStdString(), "");
}

}  // namespace
