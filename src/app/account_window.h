#pragma once

#include <QWidget>
#include <exception>
#include <memory>
#include <string>

#include "accounts/movement_list.h"
#include "movements/notes_history.h"
#include "reports/balance.h"
#include "support/drawn_window.h"
#include "support/storage/work_area.h"

namespace zup::ui {
class BrowseView;
}

namespace zup::app {

class BalanceBar;

// One open account: its movements in date order under a button bar that shows the balance.
// The window owns the account's open table from creation to close.
class AccountWindow : public QWidget, public support::DrawnWindow {
    Q_OBJECT

  public:
    // `table` holds the account's open movement table.
    AccountWindow(std::string basePath, support::WorkArea& table, QWidget* parent = nullptr);
    ~AccountWindow() override;

    const std::string& basePath() const { return basePath_; }
    const std::string& alias() const { return alias_; }
    support::WorkArea& table() const { return table_; }
    movements::NotesHistory& notesHistory() { return notes_; }
    // Shows the table again around the current movement, and the balance.
    void refreshList();
    void refreshBar();

    void deleteMovement();  // DELREC on the current movement

    // While a command sets a view on the table, the list must not read it.
    void suspendDrawing() override { setUpdatesEnabled(false); }
    void resumeDrawing() override { setUpdatesEnabled(true); }

    // Room for every column and every row, at least a screenful of rows.
    QSize sizeHint() const override;
    // The account's name (the file name of its base path).
    QString accountName() const;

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
    void importRequested();
    // The window is closing: the user has not refused it (Esc held).
    void closing();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QString title() const;
    void abandon(std::exception_ptr error);

    std::string basePath_;
    support::WorkArea& table_;
    reports::KeptBalance balance_;
    movements::NotesHistory notes_{table_};
    std::string alias_;
    accounts::MovementList list_;
    BalanceBar* bar_ = nullptr;
    ui::BrowseView* view_ = nullptr;
    bool tableOpen_ = true;
};

}  // namespace zup::app
