#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "accounts/movement_list.h"

namespace zup::ui {
class BrowseView;
}

namespace zup::app {

class BalanceBar;

// One open account: its movements in date order under a button bar that shows the balance.
// The window owns the account's open table from creation to close.
class AccountWindow : public QWidget {
    Q_OBJECT

  public:
    // The table is the current work area when the window is made.
    AccountWindow(std::string basePath, QWidget* parent = nullptr);
    ~AccountWindow() override;

    const std::string& basePath() const { return basePath_; }
    const std::string& alias() const { return alias_; }
    // Makes this account's table the current one.
    void selectTable() const;
    // Shows the table again around the current movement, and the balance.
    void refreshList();
    void refreshBar();

    void deleteMovement();  // DELREC on the current movement

    BalanceBar* bar() const { return bar_; }
    ui::BrowseView* list() const { return view_; }

  signals:
    void editRequested();
    void newMovementRequested();
    void deleteRequested();
    void searchRequested();
    void balanceRequested();
    void totalsRequested();
    void chequesRequested();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QString title() const;

    std::string basePath_;
    std::string alias_;
    accounts::MovementList list_;
    BalanceBar* bar_ = nullptr;
    ui::BrowseView* view_ = nullptr;
    bool tableOpen_ = true;
};

}  // namespace zup::app
