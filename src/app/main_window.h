#pragma once

#include <QMainWindow>
#include <string>
#include <vector>

class QMdiArea;
class QMenu;
class QAction;

namespace zup::app {

// The program's frame: the account windows live in its multiple-document area; its menu,
// button bar and status bar reach the commands that need no open account.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(std::string userFile, QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return mdi_; }
    // Fills the File popup's recently-used entries from the user file.
    void loadRecentAccounts();
    // Puts an account at the head of the recently-used list and refreshes the menu.
    void rememberAccount(const std::string& basePath);

signals:
    void newAccountRequested();
    void openAccountRequested(const QString& basePath);  // empty: ask for a file
    void copyAccountRequested();
    void deleteAccountRequested();
    void categoriesRequested();

private:
    void createActions();
    void createMenus();
    void createToolBars();
    void createStatusBar();
    void showRecentAccounts(const std::vector<std::string>& entries);
    void printerSetup();
    void about();

    std::string userFile_;
    QMdiArea* mdi_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QAction* recentSeparator_ = nullptr;
    std::vector<QAction*> recentActions_;
    QAction* newAccount_ = nullptr;
    QAction* openAccount_ = nullptr;
    QAction* copyAccount_ = nullptr;
    QAction* deleteAccount_ = nullptr;
    QAction* printerSetup_ = nullptr;
    QAction* categories_ = nullptr;
    QAction* about_ = nullptr;
};

}  // namespace zup::app
