/*
 * Turns each command signal of the main window into a call of the matching command function,
 * always through run, so an error reported by the error rule ends only that command. Commands that
 * change movements draw the account window's list and balance bar again afterwards, whether or not
 * the command ended in an error. The shell also answers the account commands about the open
 * windows: whether an account is open, showing a new account window and updating the recent list.
 */
#include "app/shell.h"

#include "accounts/base_path.h"
#include "accounts/general_data.h"
#include "accounts/parameters.h"
#include "app/account_window.h"
#include "app/chart_dialog.h"
#include "app/main_window.h"
#include "app/statement_folder_port.h"
#include "movements/category_table.h"
#include "movements/cheque_books.h"
#include "movements/cheque_register_form.h"
#include "movements/movement_entry.h"
#include "reports/balance.h"
#include "reports/interest_form.h"
#include "reports/search_form.h"
#include "reports/totals.h"
#include "statements/import_dialog.h"
#include "statements/import_progress_dialog.h"
#include "statements/reconcile_dialog.h"
#include "statements/rules_dialog.h"
#include "support/program.h"
#include "support/storage/error_rule.h"
#include "support/storage/errors.h"

namespace zup::app {

Shell::Shell(MainWindow& window) : window_(window) {
    connect(&window, &MainWindow::newAccountRequested, this,
            [this] { run([this] { NUOVO(*this); }); });
    // An empty path makes APRI ask for the file; any other path is opened directly. Capturing by
    // reference is fine because run calls the command before it returns.
    connect(&window, &MainWindow::openAccountRequested, this, [this](const std::string& path) {
        run([&] {
            if (path.empty())
                APRI(*this);
            else
                APRI(*this, path);
        });
    });
    connect(&window, &MainWindow::copyAccountRequested, this,
            [this] { run([this] { COPIA(*this); }); });
    connect(&window, &MainWindow::deleteAccountRequested, this,
            [this] { run([this] { ELIMINA(*this); }); });
    connect(&window, &MainWindow::balanceRequested, this, [this](AccountWindow* account) {
        run([account] { reports::SALDO(account->table(), account->basePath()); });
    });
    // A new or changed movement, then the account's list and balance drawn again.
    const auto enterMovement = [this](AccountWindow* account, bool newMovement) {
        // The redraws sit outside run, so the list and bar are drawn again even when the entry
        // ended in an error.
        run([&] {
            movements::MOVIMENTO(account->table(), newMovement, account->basePath(),
                                 &account->notesHistory());
        });
        account->refreshList();
        account->refreshBar();
    };
    // Both menu commands share enterMovement; the flag is true for a new movement and false for a
    // change.
    connect(&window, &MainWindow::newMovementRequested, this,
            [enterMovement](AccountWindow* account) { enterMovement(account, true); });
    connect(&window, &MainWindow::editMovementRequested, this,
            [enterMovement](AccountWindow* account) { enterMovement(account, false); });
    connect(&window, &MainWindow::generalDataRequested, this, [this](AccountWindow* account) {
        // The title keeps the bank and IBAN the account was opened with, until it is reopened.
        run([account] { accounts::DATIGEN(account->basePath()); });
    });
    // Only the bar is drawn again after the parameters, not the list.
    connect(&window, &MainWindow::parametersRequested, this, [this](AccountWindow* account) {
        run([account] { accounts::PARAMETRI(account->basePath()); });
        account->refreshBar();
    });
    connect(&window, &MainWindow::chequeBooksRequested, this, [this](AccountWindow* account) {
        run([account] { movements::LIBRETTI(account->basePath()); });
    });
    connect(&window, &MainWindow::searchRequested, this, [this](AccountWindow* account) {
        run([account] { reports::RICERCA(account->table(), account->basePath(), account); });
    });
    connect(&window, &MainWindow::issuedChequesRequested, this, [this](AccountWindow* account) {
        run([account] { movements::ASSEGNI(account->table(), account->basePath(), account); });
    });
    connect(&window, &MainWindow::totalsRequested, this, [this](AccountWindow* account) {
        // TOTALI gets a callback that stops the account window's repaints while it reports
        // suspended true, and turns them back on with false.
        run([account] {
            reports::TOTALI(account->table(), account->basePath(),
                            [account](bool suspended) { account->setUpdatesEnabled(!suspended); });
        });
    });
    connect(&window, &MainWindow::interestRequested, this, [this](AccountWindow* account) {
        run([account] { reports::SCALARE(account->table(), account->basePath(), account); });
    });
    connect(&window, &MainWindow::chartRequested, this, [this](AccountWindow* account) {
        // The dialog is modal, so the references it captures outlive it.
        run([&] {
            ChartDialog dialog(account->table(), account->basePath(), account, &window_);
            dialog.exec();
        });
    });
    // The review, progress dialog and folder port are built outside run and live until the import
    // ends. `folders` is never called: constructing it installs it as the user port for the rest
    // of the block, so the statement's file dialog starts in the last statement folder.
    connect(&window, &MainWindow::importRequested, this, [this](AccountWindow* account) {
        statements::DialogReview review(account->basePath(), &window_);
        statements::ImportProgressDialog progress(&window_);
        const StatementFolderPort folders(support::userFile());
        run([&] { statements::IMPORTA(account->table(), account->basePath(), review, progress); });
        account->refreshList();
        account->refreshBar();
    });
    connect(&window, &MainWindow::importRulesRequested, this, [this](AccountWindow* account) {
        run([&] { statements::REGOLE(account->basePath(), &window_); });
    });
    // The review gets a callback that draws the account window again; the window is also drawn
    // again once after RICONCILIA, whatever its outcome.
    connect(&window, &MainWindow::reconcileRequested, this, [this](AccountWindow* account) {
        statements::DialogReconcileReview review(&window_, [account] {
            account->refreshList();
            account->refreshBar();
        });
        statements::DialogReview importReview(account->basePath(), &window_);
        statements::ImportProgressDialog progress(&window_, "Riconcilia con estratto conto");
        const StatementFolderPort folders(support::userFile());
        run([&] {
            statements::RICONCILIA(account->table(), account->basePath(), review, importReview,
                                   progress);
        });
        account->refreshList();
        account->refreshBar();
    });
    // CAUSALI needs no account window, so the function itself is handed to run.
    connect(&window, &MainWindow::categoriesRequested, this, [this] { run(movements::CAUSALI); });
}

// Defined here, in the only file that calls it, so the template needs no visible definition
// elsewhere.
template <typename Command>
void Shell::run(Command&& command) {
    // A failed command has told the user; it is over either way.
    support::guarded(command);
}

// An account counts as open when any account window's path names the same account as sameAccount
// decides, not by plain string equality.
bool Shell::APERTO(const std::string& basePath) const {
    for (AccountWindow* account : window_.accountWindows())
        if (accounts::sameAccount(account->basePath(), basePath)) return true;
    return false;
}

// Hands a table that an account command has already opened to a new account window in the main
// window.
void Shell::APRIFOGLIO(const std::string& basePath, support::WorkArea& table) {
    window_.addAccountWindow(basePath, table);
}

// Goes through the main window, which also refreshes the File popup's recent entries.
void Shell::AGGIORNAMRU(const std::string& basePath) {
    window_.rememberAccount(basePath);
}

void Shell::openFromCommandLine(const std::optional<std::string>& file,
                                const std::optional<std::string>& password) {
    // No file, or an empty one, opens nothing: unlike the menu's empty path, no file dialog is
    // shown.
    if (!file || file->empty()) return;
    run([&] { APRI(*this, *file, password); });
}

}  // namespace zup::app
