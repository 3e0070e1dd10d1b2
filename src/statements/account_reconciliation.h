#pragma once

#include <optional>
#include <string>

#include "statements/reconciliation.h"
#include "support/storage/work_area.h"

namespace zup::statements {

// The movements of the account open in `area` that `statement` may match, and its balance at
// the statement's last day (carried-over balance and every live movement dated up to then).
// Abandons the command, after the user has been told, when the settings file cannot be read.
Books booksFor(const support::WorkArea& area, const std::string& basePath,
               const Statement& statement);

// The statement checked against the account open in `area`, with the account's import memory.
// Nothing when the user has been told why it cannot be done: no booked row, a currency other
// than that of the statements the account imported, an unreadable settings file.
std::optional<Reconciliation> reconcileAccount(const support::WorkArea& area,
                                               const std::string& basePath,
                                               const Statement& statement);

inline constexpr const char* kNoBookedRowsMessage =
    "L'estratto conto non contiene movimenti contabilizzati da riconciliare.";

}  // namespace zup::statements
