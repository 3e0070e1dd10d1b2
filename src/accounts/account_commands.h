#pragma once

#include <optional>
#include <string>

#include "support/storage/work_area.h"

namespace zup::accounts {

// What the account commands need of the program's windows.
class AccountWindows {
  public:
    virtual ~AccountWindows() = default;
    // An account window shows this base path.
    virtual bool APERTO(const std::string& basePath) const = 0;
    // Shows the account whose table is open in `table` in a new account window.
    virtual void APRIFOGLIO(const std::string& basePath, support::WorkArea& table) = 0;
    // Puts the account at the head of every recently-used list.
    virtual void AGGIORNAMRU(const std::string& basePath) = 0;
    // An account window lists every movement as soon as it opens.
    virtual bool listsEveryMovement() const { return false; }
};

// The account commands. Each runs as a loop: a refusal shows its message and starts again;
// only cancelling or success ends it.
void NUOVO(AccountWindows& windows);
// `file` (a recently-used entry, the command line) is tried first, then the open dialog.
void APRI(AccountWindows& windows, std::optional<std::string> file = std::nullopt,
          std::optional<std::string> password = std::nullopt);
void COPIA(AccountWindows& windows);
void ELIMINA(AccountWindows& windows);

}  // namespace zup::accounts
