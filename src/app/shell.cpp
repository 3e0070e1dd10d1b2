#include "app/shell.h"

#include "app/account_window.h"
#include "app/main_window.h"
#include "reports/balance.h"
#include "support/message_service.h"
#include "support/storage/error_rule.h"
#include "support/storage/errors.h"

namespace zup::app {

Shell::Shell(MainWindow& window) : window_(window) {
    connect(&window, &MainWindow::newAccountRequested, this, [this] { run([this] { NUOVO(*this); }); });
    connect(&window, &MainWindow::openAccountRequested, this, [this](const QString& path) {
        run([&] {
            if (path.isEmpty())
                APRI(*this);
            else
                APRI(*this, path.toStdString());
        });
    });
    connect(&window, &MainWindow::copyAccountRequested, this, [this] { run([this] { COPIA(*this); }); });
    connect(&window, &MainWindow::deleteAccountRequested, this,
            [this] { run([this] { ELIMINA(*this); }); });
    connect(&window, &MainWindow::balanceRequested, this, [this](AccountWindow* account) {
        run([account] { reports::SALDO(account->basePath()); });
    });
    for (auto signal : {&MainWindow::newMovementRequested, &MainWindow::editMovementRequested,
                        &MainWindow::generalDataRequested, &MainWindow::parametersRequested,
                        &MainWindow::chequeBooksRequested, &MainWindow::searchRequested,
                        &MainWindow::totalsRequested, &MainWindow::issuedChequesRequested})
        connect(&window, signal, this, &Shell::notYetAvailable);
    connect(&window, &MainWindow::categoriesRequested, this, &Shell::notYetAvailable);
}

template <typename Command>
void Shell::run(Command&& command) {
    try {
        support::underErrorRule(command);
    } catch (const support::AbortSignal&) {
        // The user has been told; the command is over.
    }
}

void Shell::notYetAvailable() {
    support::POPMSG("Funzione non ancora disponibile in questa versione.", 1);
}

bool Shell::APERTO(const std::string& basePath) const {
    for (AccountWindow* account : window_.accountWindows())
        if (account->basePath() == basePath) return true;
    return false;
}

void Shell::APRIFOGLIO(const std::string& basePath) { window_.addAccountWindow(basePath); }

void Shell::AGGIORNAMRU(const std::string& basePath) { window_.rememberAccount(basePath); }

void Shell::openFromCommandLine(const std::optional<std::string>& file,
                                const std::optional<std::string>& password) {
    if (!file || file->empty()) return;
    run([&] { APRI(*this, *file, password); });
}

}  // namespace zup::app
