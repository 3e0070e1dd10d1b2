/*
 * Drives the real main window and its account windows. A fixture starts the program in a scratch
 * folder, opens accounts with dated March movements through the shell, and the tests act on them
 * by keys, mouse clicks, menu actions, emitted signals and hooks on modal dialogs. Messages and
 * questions go to a scripted port. Forms go there too unless realDialogs is set, in which case
 * they open as real dialogs. Window blocking by modal windows is watched, and a stored field can
 * be overwritten, so tests can check that input comes back and that an unreadable row closes its
 * window.
 */
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>

#include "accounts/account_files.h"
#include "accounts/base_path.h"
#include "app/account_window.h"
#include "app/balance_bar.h"
#include "app/chart_dialog.h"
#include "app/shell.h"
#include "movements/category_source.h"
#include "statements/import_dialog.h"
#include "statements/reconcile_dialog.h"
#include "support/program.h"
#include "support/storage/table_access.h"
#include "support/storage/work_areas.h"
#include "testing/scratch_folders.h"
#include "testing/scripted_port.h"
#include "ui/browse_view.h"
#include "ui/form_dialog.h"
#include "ui/gui_helpers.h"
#include "ui/key_state.h"
#include "ui/preview_window.h"
#include "ui/print_qt_platform.h"
#include "ui/qt_user_port.h"

namespace {

namespace fs = std::filesystem;
using namespace zup;

// Messages and questions scripted; forms, once asked for, in the real dialog.
class AccountPort : public zup::testing::ScriptedPort {
  public:
    // With realDialogs off, a form takes the scripted answers. With it on, the form runs in the UI
    // dialog under dialogParent, so tests reach its widgets through whenModalShows.
    int runForm(support::Form& form, support::FormPresenter& presenter) override {
        if (!realDialogs) return ScriptedPort::runForm(form, presenter);
        return ui::runFormDialog(form, presenter, ui::dialogParent());
    }
    bool realDialogs = false;
};

// Whether a window takes the mouse and keys: what modal windows did to it last.
class BlockWatch : public QObject {
  public:
    // Filters the window's events from construction on. blocked_ starts false, so a window that
    // was never blocked reads as free.
    explicit BlockWatch(QWindow* window) { window->installEventFilter(this); }
    bool blocked() const { return blocked_; }

  protected:
    // Keeps the state of whichever of WindowBlocked and WindowUnblocked came last. It returns
    // false, so the window still gets every event.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowBlocked) blocked_ = true;
        if (event->type() == QEvent::WindowUnblocked) blocked_ = false;
        return false;
    }

  private:
    bool blocked_ = false;
};

// Writes `bytes` over a field of a record in a table file, as a failing disk or another program
// might once the account is open.
void overwriteField(const std::string& table, int recno, const std::string& field,
                    const std::string& bytes) {
    // The header is read as follows: bytes 8 and 9 hold the header length, and bytes 10 and 11 the
    // record length, both low byte first. Field descriptors of 32 bytes each start at offset 32
    // and run up to the byte before the header's end.
    std::fstream file(table, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char header[32];
    file.read(reinterpret_cast<char*>(header), sizeof header);
    const int headerLength = header[8] | header[9] << 8;
    const int recordLength = header[10] | header[11] << 8;
    // Starts at 1 because each record opens with the one-byte deletion mark. The lengths of the
    // fields before the named one are then added in descriptor order.
    int offset = 1;  // after the deletion mark
    for (int descriptor = 32; descriptor < headerLength - 1; descriptor += 32) {
        char name[11];
        unsigned char rest[21];
        file.seekg(descriptor);
        file.read(name, sizeof name);
        file.read(reinterpret_cast<char*>(rest), sizeof rest);
        // The 11-byte name buffer is compared as a C string, so the comparison stops at its first
        // zero byte.
        if (field == name) break;
        offset += rest[5];  // the field's length
    }
    // Records are numbered from 1. Record 2 starts one record length past the header, and offset
    // then reaches the field within it.
    file.seekp(headerLength + (recno - 1) * recordLength + offset);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A run of the program in a scratch folder, with its main window.
class MainWindowTest : public ::testing::Test {
  protected:
    // KeyState is installed before the window is built. The frame is sized 1100×600 and shown, so
    // the geometry, painting and click tests have a real window.
    MainWindowTest() {
        EXPECT_TRUE(support::startUp());
        ui::KeyState::install();
        window_ = std::make_unique<app::MainWindow>(support::userFile());
        shell_ = std::make_unique<app::Shell>(*window_);
        window_->resize(1100, 600);
        window_->show();
    }
    // The shell goes before the window, and shutDown comes after both.
    ~MainWindowTest() override {
        shell_.reset();
        window_.reset();
        support::shutDown();
    }

    // An account with movements, shown in its window.
    app::AccountWindow* openAccount(const std::string& name,
                                    std::vector<std::pair<int, std::int64_t>> movements) {
        // Each pair is a day of March 2024 and an amount in cents, always with the category
        // "Prelievo bancomat". The value date is the same as the date.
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
        // This is the frame's active account window after the events have run, or null.
        return window_->activeAccountWindow();
    }

    zup::testing::ScratchFolders scratch_{"mainwindow"};
    // Initialised from scratch_, which is declared before it, so the folder exists when root_ is
    // read.
    const fs::path root_ = scratch_.root();
    AccountPort port_;
    std::unique_ptr<app::MainWindow> window_;
    std::unique_ptr<app::Shell> shell_;
};

// Rows come in date order: the 3rd first, the 12th last. The -25,50 shows as 25,50 in its column.
// Balance: 1.500,00 - 25,50 + 0 = 1.474,50. An amount of zero still gets its own row.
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
    // One account however its name is written: its files are the ones open.
    EXPECT_TRUE(shell_->APERTO((root_ / "casa").string()));
    EXPECT_TRUE(shell_->APERTO((root_ / "CASA").string()));
    EXPECT_FALSE(shell_->APERTO((root_ / "altro").string()));

    // The screenshot goes to the folder named by the BUILD_SHOTS macro, which is created if it is
    // missing.
    fs::create_directories(fs::path(BUILD_SHOTS));
    window_->grab().save(QString(BUILD_SHOTS) + "/main_window.png");
}

// The statement has two rows. The import dialog unchecks the second (12,50), so only -40,00 of the
// 5th is added: two rows, and 100,00 - 40,00 = 60,00.
TEST_F(MainWindowTest, ImportFromTheAccountWindowAddsTheChosenRowsToListAndBalance) {
    movements::writeCategoryTable(support::categoryTableFile(),
                                  {{"Altre uscite", 0, "DARE"}, {"Altre entrate", 0, "AVERE"}});
    app::AccountWindow* account = openAccount("casa", {{1, 10000}});
    ASSERT_NE(account, nullptr);
    const fs::path statement = root_ / "estratto.csv";
    std::ofstream(statement) << "Data Registrazione;Data valuta;Descrizione;Importo (EUR)\n"
                                "05.03.2024;05.03.2024;BONIFICO A ROSSI;-40,00\n"
                                "06.03.2024;06.03.2024;ACCREDITO;12,50\n";
    // The file chooser's answer is scripted to the statement just written.
    port_.answerFile(statement.string());
    // The review comes up modal: its second row left out, then "Importa".
    int reviews = 0;
    QTimer review;
    // Polls every 10 ms while the modal import dialog runs. reviews counts the visible import
    // dialogs; the expected 1 shows that the dialog came up once and was gone after "&Importa".
    QObject::connect(&review, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<statements::ImportDialog*>(widget);
            if (!dialog || !dialog->isVisible()) continue;
            ++reviews;
            dialog->table()
                ->item(1, statements::ImportDialog::kChosen)
                ->setCheckState(Qt::Unchecked);
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == "&Importa") button->click();
        }
    });
    review.start(10);
    QToolButton* importButton = nullptr;
    for (QToolButton* button : account->bar()->findChildren<QToolButton*>())
        if (button->text() == "Importa") importButton = button;
    ASSERT_NE(importButton, nullptr);
    importButton->click();
    review.stop();
    EXPECT_EQ(reviews, 1);
    const QAbstractItemModel* rows = account->list()->model();
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->index(1, 0).data().toString().toStdString(), "05/03/2024");
    EXPECT_EQ(account->bar()->balanceText().toStdString(), "SALDO: 60,00");
}

// Books: 100,00 on the 1st and -40,00 on the 5th. The statement's -40,00 has value date 4 March,
// so it is matched but with a different value date. The 12,50 of the 6th is only in the statement.
// A typed bank balance of 72,50 against 60,00 leaves 12,50. After the add, the second showing has
// two matched rows and 0,00.
TEST_F(MainWindowTest, ReconcilingAddsTheRowsTheBooksLackThenStoresTheBalanceTheBarShows) {
    movements::writeCategoryTable(support::categoryTableFile(),
                                  {{"Altre uscite", 0, "DARE"}, {"Altre entrate", 0, "AVERE"}});
    app::AccountWindow* account = openAccount("casa", {{1, 10000}, {5, -4000}});
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->bar()->note().toStdString(), "");
    const fs::path statement = root_ / "estratto.csv";
    std::ofstream(statement) << "Data Registrazione;Data valuta;Descrizione;Importo (EUR)\n"
                                "05.03.2024;04.03.2024;BONIFICO A ROSSI;-40,00\n"
                                "06.03.2024;06.03.2024;ACCREDITO;12,50\n";
    port_.answerFile(statement.string());
    // The file states no closing balance: typed, then the missing row added through the import
    // review, then the reconciliation confirmed on the dialog shown again.
    std::vector<std::vector<std::string>> tabsShown;
    std::vector<std::string> differences;
    int rowsBehind = 0;  // the account's list while the reconciliation is shown again
    QTimer user;
    // Every 10 ms, any visible import dialog is confirmed and each showing of the reconcile dialog
    // records its tabs. The first showing types the balance, saves a screenshot and adds the
    // missing row; any later showing confirms.
    QObject::connect(&user, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible()) continue;
            if (auto* review = qobject_cast<statements::ImportDialog*>(widget)) {
                for (QPushButton* button : review->findChildren<QPushButton*>())
                    if (button->text() == "&Importa") button->click();
            }
            auto* dialog = qobject_cast<statements::ReconcileDialog*>(widget);
            if (!dialog) continue;
            std::vector<std::string>& tabs = tabsShown.emplace_back();
            for (int t = 0; t < dialog->tabs()->count(); ++t)
                tabs.push_back(dialog->tabs()->tabText(t).toStdString());
            ASSERT_NE(dialog->bankBalanceField(), nullptr);
            if (tabsShown.size() == 1) {
                dialog->bankBalanceField()->setText("72,50");
                differences.push_back(dialog->difference()->text().toStdString());
                fs::create_directories(fs::path(BUILD_SHOTS));
                dialog->grab().save(QString(BUILD_SHOTS) + "/reconcile_dialog.png");
                dialog->addButton()->click();
            } else {
                differences.push_back(dialog->difference()->text().toStdString());
                // Read while the dialog is shown for the second time, so 3 means the list already
                // holds the added row before confirming.
                rowsBehind = account->list()->model()->rowCount();
                dialog->confirmButton()->click();
            }
        }
    });
    user.start(10);
    QAction* reconcile = nullptr;
    for (QAction* action : window_->findChildren<QAction*>())
        if (action->text() == "Ri&concilia con estratto conto...") reconcile = action;
    ASSERT_NE(reconcile, nullptr);
    EXPECT_EQ(reconcile->shortcut(), QKeySequence("Ctrl+R"));
    reconcile->trigger();
    user.stop();
    EXPECT_EQ(tabsShown, (std::vector<std::vector<std::string>>{
                             {"Abbinati (1)", "Solo nell'estratto conto (1)", "Solo nel conto (0)",
                              "Valute diverse (1)"},
                             {"Abbinati (2)", "Solo nell'estratto conto (0)", "Solo nel conto (0)",
                              "Valute diverse (1)"}}));
    EXPECT_EQ(differences, (std::vector<std::string>{"12,50", "0,00"}));
    EXPECT_EQ(rowsBehind, 3);
    EXPECT_EQ(account->list()->model()->rowCount(), 3);
    EXPECT_EQ(account->bar()->balanceText().toStdString(), "SALDO: 72,50");
    EXPECT_EQ(account->bar()->note().toStdString(), "Riconciliato al 06/03/2024: 72,50");

    // A movement of the reconciled days is deleted only when the user says so.
    account->list()->setCurrentRow(1);
    // Answered No. The warning names the reconciled date and balance, and the list keeps its 3
    // rows.
    port_.answer(false);
    account->deleteMovement();
    EXPECT_EQ(port_.messages(),
              std::vector<std::string>{"Il movimento rientra nel periodo già riconciliato con "
                                       "l'estratto conto (fino al 06/03/2024, saldo 72,50).\r\n"
                                       "Confermi la cancellazione?"});
    EXPECT_EQ(account->list()->model()->rowCount(), 3);
}

TEST_F(MainWindowTest, DeletingAMovementRefreshesListAndBalance) {
    // Row 1 is the -40,00 of the 2nd. Once confirmed, only the 100,00 is left, both in the list
    // and in the bar.
    app::AccountWindow* account = openAccount("casa", {{1, 10000}, {2, -4000}});
    ASSERT_NE(account, nullptr);
    account->list()->setCurrentRow(1);
    port_.answer(true);
    account->deleteMovement();
    EXPECT_EQ(port_.messages(), std::vector<std::string>{"Confermi la cancellazione?"});
    EXPECT_EQ(account->list()->model()->rowCount(), 1);
    EXPECT_EQ(account->bar()->balanceText().toStdString(), "SALDO: 100,00");
}

// Alt+S opens the balance form as a real dialog. Its hook registers the preview hook, then presses
// print. While the preview is up, both the dialog and the frame are hidden. When the press
// returns, the dialog has to be visible and the active modal widget again. A second hook closes
// it. At the end the QPointer is null, so the dialog was deleted, and the frame is not blocked.
TEST_F(MainWindowTest, PrintingFromTheBalanceDialogKeepsItOpenAndGivesTheWindowsBack) {
    ui::installPrintPlatform();
    app::AccountWindow* account = openAccount("casa", {{1, 10000}});
    ASSERT_NE(account, nullptr);
    ASSERT_TRUE(zup::testing::showActive(*window_));
    // Watches the frame's native window, so it sees the blocking that modal dialogs cause at the
    // window-system level.
    const BlockWatch watch(window_->windowHandle());
    port_.realDialogs = true;
    QPointer<ui::FormDialog> balance;
    bool hiddenWhilePreviewed = false;
    bool backAfterPreview = false;
    zup::testing::whenModalShows<ui::FormDialog>([&](ui::FormDialog* dialog) {
        balance = dialog;
        zup::testing::whenWindowShows<ui::PreviewWindow>([&](ui::PreviewWindow* preview) {
            hiddenWhilePreviewed = !dialog->isVisible() && !window_->isVisible();
            preview->command("EXIT")->trigger();
        });
        static_cast<QPushButton*>(dialog->widgetFor(202))->click();  // "&Stampa"
        backAfterPreview = balance && balance->isVisible() && window_->isVisible() &&
                           QApplication::activeModalWidget() == balance;
        // Registered after the print press returns, so it catches the dialog's next modal showing
        // rather than the first one.
        zup::testing::whenModalShows<ui::FormDialog>([](ui::FormDialog* again) {
            static_cast<QPushButton*>(again->widgetFor(201))->click();  // "&Chiudi"
        });
    });
    QTest::keyClick(account->list(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(hiddenWhilePreviewed);
    EXPECT_TRUE(backAfterPreview);
    EXPECT_TRUE(balance.isNull());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(watch.blocked());
}

// Alt+T: the totals of the account in their dialog; the summary goes to the preview with the
// account window's painting held off, and the dialog is there again afterwards.
TEST_F(MainWindowTest, TheTotalsDialogPrintsTheSummaryAndStaysOpen) {
    // Alt+T with row 0 current. Two movements give 2 operations, and the summary preview has three
    // pages. Row 0 is the movement of the 1st, appended first, so the table is still on record 1
    // after printing.
    ui::installPrintPlatform();
    app::AccountWindow* account = openAccount("casa", {{1, 10000}, {2, -4000}});
    ASSERT_NE(account, nullptr);
    ASSERT_TRUE(zup::testing::showActive(*window_));
    account->list()->setCurrentRow(0);
    port_.realDialogs = true;
    std::string text;
    QString pages;
    bool paintingHeld = false;
    bool backAfterPreview = false;
    zup::testing::whenModalShows<ui::FormDialog>([&](ui::FormDialog* dialog) {
        text = static_cast<QPlainTextEdit*>(dialog->widgetFor(101))->toPlainText().toStdString();
        zup::testing::whenWindowShows<ui::PreviewWindow>([&](ui::PreviewWindow* preview) {
            pages = preview->pageIndicator();
            // Read while the preview is shown. Updates have to be off here and back on once the
            // preview exits.
            paintingHeld = !account->updatesEnabled();
            preview->command("EXIT")->trigger();
        });
        static_cast<QPushButton*>(dialog->widgetFor(203))->click();  // "Stampa &riepilogo"
        backAfterPreview = dialog->isVisible();
        zup::testing::whenModalShows<ui::FormDialog>([](ui::FormDialog* again) {
            static_cast<QPushButton*>(again->widgetFor(201))->click();  // "&Chiudi"
        });
    });
    QTest::keyClick(account->list(), Qt::Key_T, Qt::AltModifier);
    EXPECT_NE(text.find("Totale operazioni:                        2\n"), std::string::npos)
        << text;
    EXPECT_EQ(pages.toStdString(), "Pagina: 1 di 3");
    EXPECT_TRUE(paintingHeld);
    EXPECT_TRUE(backAfterPreview);
    EXPECT_TRUE(account->updatesEnabled());
    EXPECT_EQ(account->table().recno(), 1u);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The chart's dialog is no form, yet it prints as the forms do: it is there again after the
// preview, and once it is closed (Esc or "Chiudi") a click reaches the account's list.
TEST_F(MainWindowTest, PrintingTheChartKeepsItOpenAndGivesTheMouseBack) {
    ui::installPrintPlatform();
    app::AccountWindow* account = openAccount("casa", {{1, 10000}, {2, -4000}});
    ASSERT_NE(account, nullptr);
    ASSERT_TRUE(zup::testing::showActive(*window_));
    const BlockWatch watch(window_->windowHandle());
    ui::BrowseView* list = account->list();
    // Clicks every push button whose text matches, mnemonic included.
    const auto pushButton = [](QWidget* dialog, const QString& text) {
        for (auto* button : dialog->findChildren<QPushButton*>())
            if (button->text() == text) button->click();
    };
    // Runs twice, closing the chart first by Esc and then by "&Chiudi". Row 1 is made current each
    // time, so the later click on row 0 shows a change.
    for (const bool byEsc : {true, false}) {
        SCOPED_TRACE(byEsc ? "Esc" : "Chiudi");
        list->setCurrentRow(1);
        QPointer<app::ChartDialog> chart;
        bool hiddenWhilePreviewed = false;
        bool backAfterPreview = false;
        zup::testing::whenModalShows<app::ChartDialog>([&](app::ChartDialog* dialog) {
            chart = dialog;
            zup::testing::whenWindowShows<ui::PreviewWindow>([&](ui::PreviewWindow* preview) {
                hiddenWhilePreviewed = !dialog->isVisible() && !window_->isVisible();
                preview->command("EXIT")->trigger();
            });
            pushButton(dialog, "&Stampa");
            backAfterPreview = chart && chart->isVisible() && window_->isVisible() &&
                               QApplication::activeModalWidget() == chart;
            // Closed once the dialog's own loop runs again, as the user closes it.
            zup::testing::whenModalShows<app::ChartDialog>([&](app::ChartDialog* again) {
                if (byEsc)
                    QTest::keyClick(again, Qt::Key_Escape);
                else
                    pushButton(again, "&Chiudi");
            });
        });
        // The frame's signal opens the chart dialog modally. The hooks above run inside it, so
        // they are done when the emit returns.
        emit window_->chartRequested(account);
        EXPECT_TRUE(hiddenWhilePreviewed);
        EXPECT_TRUE(backAfterPreview);
        EXPECT_TRUE(chart.isNull());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_FALSE(watch.blocked());
        // Through the window system, where a window blocked by a modal one drops the click.
        const QPoint onTheFirstRow = list->viewport()->mapTo(
            window_.get(), list->visualRect(list->model()->index(0, 3)).center());
        QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, onTheFirstRow);
        EXPECT_EQ(list->currentRow(), 0);
    }
}

// The title keeps the bank the account was opened with; the bank confirmed in "Dati generali"
// shows once the account is opened again.
TEST_F(MainWindowTest, TheTitleNamesTheBankOfTheOpeningUntilTheAccountIsReopened) {
    app::AccountWindow* account = openAccount("casa", {{1, 10000}});
    ASSERT_NE(account, nullptr);
    ASSERT_TRUE(zup::testing::showActive(*window_));
    const std::string base = account->basePath();
    // The title as opened, with the bank the account had at that time.
    const QString opened = account->windowTitle();
    port_.realDialogs = true;
    // Types "Banca Nuova" into field 101 and confirms. The window's title must stay as opened.
    zup::testing::whenModalShows<ui::FormDialog>([](ui::FormDialog* dialog) {
        QTest::keyClicks(dialog->widgetFor(101), "Banca Nuova");
        static_cast<QPushButton*>(dialog->widgetFor(201))->click();  // "&Conferma"
    });
    emit window_->generalDataRequested(account);
    EXPECT_EQ(account->windowTitle(), opened);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    window_->mdiArea()->closeAllSubWindows();
    // Closed sub-windows are deleted through posted DeferredDelete events. Sending them now
    // empties accountWindows before the reopen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window_->accountWindows().empty());
    accounts::APRI(*shell_, base);
    QApplication::processEvents();
    ASSERT_EQ(window_->accountWindows().size(), 1u);
    EXPECT_TRUE(window_->accountWindows().front()->windowTitle().contains("BANCA: Banca Nuova"))
        << window_->accountWindows().front()->windowTitle().toStdString();
}

TEST_F(MainWindowTest, ARowThatCannotBeReadIsReportedAndTheWindowCloses) {
    // Opened once to write two movements, then closed. The table is opened again, and record 2's
    // DATA is overwritten with bytes that do not form a date before the window is opened on it.
    app::AccountWindow* written = openAccount("casa", {{1, 10000}, {2, -4000}});
    ASSERT_NE(written, nullptr);
    window_->mdiArea()->closeAllSubWindows();
    const std::string base = (root_ / "casa").string();
    support::WorkArea* table = accounts::openAccountTable(base);
    ASSERT_NE(table, nullptr);
    overwriteField(accounts::tableFile(base), 2, "DATA", "2024AB01");
    shell_->APRIFOGLIO(base, *table);
    window_->activeAccountWindow()->list()->grab();  // paints the rows, as the screen would
    QApplication::processEvents();
    // Lets the window's closing and deletion run, so the checks below see it gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_TRUE(port_.messages().front().ends_with("risulta corrotto."))
        << port_.messages().front();
    EXPECT_TRUE(window_->accountWindows().empty());
    // The window is gone and its index file removed, while the table file is still there.
    EXPECT_FALSE(fs::exists(accounts::indexFile(base)));
    EXPECT_TRUE(fs::exists(accounts::tableFile(base)));
}

TEST_F(MainWindowTest, OnlyTheHighlightedMovementIsDeleted) {
    // Three movements: 100,00, -40,00 and 5,00. A click below the rows and a Ctrl+click on the
    // highlighted row both leave row 1 current and highlighted. With the selection cleared,
    // deleteMovement neither asks nor deletes. Then a click highlights row 1, and Alt+E, answered
    // Yes, deletes it: 100,00 + 5,00 = 105,00.
    app::AccountWindow* account = openAccount("casa", {{1, 10000}, {2, -4000}, {3, 500}});
    ASSERT_NE(account, nullptr);
    ASSERT_TRUE(zup::testing::showActive(*window_));
    ui::BrowseView* list = account->list();
    list->setCurrentRow(1);
    const QPoint belowTheRows(20, list->viewport()->height() - 5);
    // The point must lie under the last row, where indexAt finds no cell.
    ASSERT_FALSE(list->indexAt(belowTheRows).isValid());
    const QPoint onTheRow = list->visualRect(list->model()->index(1, 3)).center();
    for (const auto& [where, modifiers] :
         {std::pair{belowTheRows, Qt::KeyboardModifiers()},
          std::pair{onTheRow, Qt::KeyboardModifiers(Qt::ControlModifier)}}) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, where);
        EXPECT_EQ(list->currentRow(), 1);
        EXPECT_EQ(list->selectedRow(), 1);
    }
    // Without the highlight, however it went, nothing is deleted or asked.
    list->clearSelection();
    account->deleteMovement();
    EXPECT_TRUE(port_.messages().empty());
    EXPECT_EQ(list->model()->rowCount(), 3);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onTheRow);
    // The Yes is tied to this exact question text.
    port_.answer(true, "Confermi la cancellazione?");
    QTest::keyClick(list, Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(account->bar()->balanceText().toStdString(), "SALDO: 105,00");
}

TEST_F(MainWindowTest, EscHeldKeepsTheWindowOpenClosingRemovesTheIndex) {
    // An account with no movements. An Esc press without its release keeps the window open through
    // closeAllSubWindows. Once the release is sent, the close goes through: the window is gone,
    // the index file removed, and the table file kept.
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
    // The name ends in a byte that is not valid UTF-8. The files are created and the table closed
    // again, then the name goes into the recent list and is opened through its action, found by
    // status tip.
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
    // Shown under the name its files have (created upper case), its bytes kept.
    EXPECT_EQ(window_->accountWindows().front()->basePath(), (root_ / "CONTO\xE8").string());
    // No message means the open reported no error for the unusual name.
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(MainWindowTest, TwoAccountsEachShowTheirOwnBalance) {
    app::AccountWindow* first = openAccount("casa", {{1, 10000}});
    app::AccountWindow* second = openAccount("ufficio", {{1, -2000}});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Each bar shows its own account: 100,00 for the first, -20,00 for the second.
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
    // The sub-window's geometry must fit inside the workspace viewport. The NOTE column, checked
    // by its header to be column 6, must end within the list's viewport.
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
    // The frame is made 1280×760 first. Three accounts open in turn, and each is checked as soon
    // as it opens.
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

// An account window opens at the size the user left the last one at; one closed maximised
// comes back maximised, its list's last column reaching the window's edge.
TEST_F(MainWindowTest, AnAccountWindowOpensAtTheSizeTheLastOneWasLeft) {
    window_->resize(1280, 760);
    QApplication::processEvents();
    app::AccountWindow* account = openAccount("casa", {{1, 10000}});
    ASSERT_NE(account, nullptr);
    const std::string base = account->basePath();
    window_->mdiArea()->activeSubWindow()->resize(640, 380);
    // Closes, flushes the deferred deletes and opens again through accounts::APRI. The returned
    // sub-window is a new one, so its size comes from what was kept on close.
    const auto reopen = [&] {
        window_->mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        accounts::APRI(*shell_, base);
        QApplication::processEvents();
        return window_->mdiArea()->activeSubWindow();
    };
    QMdiSubWindow* sub = reopen();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->size(), QSize(640, 380));
    EXPECT_FALSE(sub->isMaximized());

    sub->showMaximized();
    QApplication::processEvents();
    sub = reopen();
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isMaximized());
    auto* list = qobject_cast<app::AccountWindow*>(sub->widget())->list();
    QHeaderView* header = list->horizontalHeader();
    const int note = 6;
    // Maximised, the NOTE column's right edge meets the viewport's width exactly.
    EXPECT_EQ(header->sectionPosition(note) + header->sectionSize(note), list->viewport()->width());
    sub->showNormal();
    QApplication::processEvents();
    // Restored, the window goes back to 640×380, the size kept from before the maximise.
    EXPECT_EQ(sub->size(), QSize(640, 380));
}

TEST_F(MainWindowTest, AWindowOpenedBeforeTheFrameHadItsSizeGrowsWithIt) {
    // The frame starts at 500×350. The account window opened in it is checked whole, with every
    // column, after the frame grows to 1280×760.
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
    // Once the user sets 300×200, a later frame resize keeps that size.
    sub->resize(300, 200);
    window_->resize(1200, 700);
    QApplication::processEvents();
    EXPECT_EQ(sub->size(), QSize(300, 200));
}

TEST_F(MainWindowTest, AMinimisedWindowNamesItsAccountInItsTooltip) {
    // Minimised, the sub-window's tooltip starts with the account name and a newline while its
    // title stays the same. Restored, the tooltip is empty again.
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
