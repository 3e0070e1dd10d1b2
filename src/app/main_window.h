#pragma once

#include <QMainWindow>
#include <string>
#include <vector>

#include "support/storage/work_area.h"

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QAction;

namespace zup::app {

class AccountWindow;

// The program's frame: the account windows live in its multiple-document area. While an
// account window is active the menu grows that window's popups ("Modifica", "Visualizza",
// "Finestra") and "Chiudi conto"; the commands go out as signals for the shell to run.
class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit MainWindow(std::string userFile, QWidget* parent = nullptr);
    ~MainWindow() override;

    QMdiArea* mdiArea() const { return mdi_; }
    std::vector<AccountWindow*> accountWindows() const;
    AccountWindow* activeAccountWindow() const;
    // Shows an account window for the account whose table is open in `table`.
    AccountWindow* addAccountWindow(const std::string& basePath, support::WorkArea& table);

    // Fills the File popup's recently-used entries from the user file.
    void loadRecentAccounts();
    // Puts an account at the head of the recently-used list and refreshes the menu.
    void rememberAccount(const std::string& basePath);

  signals:
    void newAccountRequested();
    // The path's bytes as on disk (a name need not be UTF-8); empty: ask for a file.
    void openAccountRequested(const std::string& basePath);
    void copyAccountRequested();
    void deleteAccountRequested();
    void categoriesRequested();
    // Commands on the active account window.
    void newMovementRequested(AccountWindow* window);
    void editMovementRequested(AccountWindow* window);
    void generalDataRequested(AccountWindow* window);
    void parametersRequested(AccountWindow* window);
    void chequeBooksRequested(AccountWindow* window);
    void searchRequested(AccountWindow* window);
    void balanceRequested(AccountWindow* window);
    void totalsRequested(AccountWindow* window);
    void interestRequested(AccountWindow* window);
    void chartRequested(AccountWindow* window);
    void issuedChequesRequested(AccountWindow* window);
    void importRequested(AccountWindow* window);
    void importRulesRequested(AccountWindow* window);
    void reconcileRequested(AccountWindow* window);

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createActions();
    void createAccountActions();
    void createMenus();
    void createToolBars();
    void createStatusBar();
    void updateMenus();
    void updateWindowMenu();
    void showRecentAccounts(const std::vector<std::string>& entries);
    void tile(Qt::Orientation orientation);
    void arrangeIcons();
    void onAccountWindow(void (MainWindow::*signal)(AccountWindow*));
    void about();
    // Sizes an account window as the user last left one or, the first time, to show every
    // column, within the workspace, at `at` or, when it would not fit there, at the
    // workspace's corner.
    void placeAccountWindow(QMdiSubWindow* sub, QPoint at);
    // Keeps the size of an account window that is closing for the next one opened.
    void rememberWindowSize(const QMdiSubWindow& sub);
    // Places again the windows the user has not moved or resized since the program placed them:
    // the workspace had not its final size yet (a window opened as the program starts).
    void refitAccountWindows();

    std::string userFile_;
    QMdiArea* mdi_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    std::vector<QMenu*> accountMenus_;
    QAction* recentSeparator_ = nullptr;
    std::vector<QAction*> recentActions_;
    QAction* newAccount_ = nullptr;
    QAction* openAccount_ = nullptr;
    QAction* closeAccount_ = nullptr;
    QAction* copyAccount_ = nullptr;
    QAction* deleteAccount_ = nullptr;
    QAction* printerSetup_ = nullptr;
    QAction* categories_ = nullptr;
    QAction* about_ = nullptr;
    QAction* newMovement_ = nullptr;
    QAction* editMovement_ = nullptr;
    QAction* deleteMovement_ = nullptr;
    QAction* generalData_ = nullptr;
    QAction* parameters_ = nullptr;
    QAction* chequeBooks_ = nullptr;
    QAction* search_ = nullptr;
    QAction* balance_ = nullptr;
    QAction* totals_ = nullptr;
    QAction* interest_ = nullptr;
    QAction* chart_ = nullptr;
    QAction* issuedCheques_ = nullptr;
    QAction* importMovements_ = nullptr;
    QAction* importRules_ = nullptr;
    QAction* reconcile_ = nullptr;
    QAction* cascade_ = nullptr;
    QAction* tileVertical_ = nullptr;
    QAction* tileHorizontal_ = nullptr;
    QAction* minimiseAll_ = nullptr;
    QAction* arrangeIcons_ = nullptr;
    QAction* closeAll_ = nullptr;
};

}  // namespace zup::app
