#pragma once

#include <QObject>
#include <optional>
#include <string>

#include "accounts/account_commands.h"

namespace zup::app {

class MainWindow;

// Runs the program's commands for the main window: the account commands, and the commands of
// the account windows. Every command runs guarded: a run-time error has been reported by the
// error rule by the time it reaches here, and the program goes on.
class Shell : public QObject, public accounts::AccountWindows {
    Q_OBJECT

  public:
    explicit Shell(MainWindow& window);

    bool APERTO(const std::string& basePath) const override;
    void APRIFOGLIO(const std::string& basePath, support::WorkArea& table) override;
    void AGGIORNAMRU(const std::string& basePath) override;
    bool listsEveryMovement() const override { return true; }

    // The command line: an account file and its password, both optional.
    void openFromCommandLine(const std::optional<std::string>& file,
                             const std::optional<std::string>& password);

  private:
    template <typename Command>
    void run(Command&& command);

    MainWindow& window_;
};

}  // namespace zup::app
