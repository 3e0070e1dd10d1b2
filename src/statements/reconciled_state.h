#pragma once

#include <optional>
#include <string>

#include "support/amount.h"
#include "support/date.h"
#include "support/ini_file.h"

namespace zup::statements {

// The day and the balance the account was last reconciled to with a bank statement, kept in
// section "Riconciliazione" of its settings file (keys "Data", YYYYMMDD, and "Saldo", the plain
// figure), which goes wherever the account's settings file goes.
struct ReconciledTo {
    support::Date date{};
    support::Amount balance{};
    bool operator==(const ReconciledTo&) const = default;
};

inline constexpr const char* kReconciledSection = "Riconciliazione";

// Nothing when the account was never reconciled or the lines cannot be read.
std::optional<ReconciledTo> reconciledTo(const support::IniDocument& settings);
void setReconciledTo(support::IniDocument& settings, const ReconciledTo& reconciled);

// The same in the account's settings file; nothing when it cannot be read either.
std::optional<ReconciledTo> accountReconciledTo(const std::string& basePath);
// False, after the error handler has told the user, when the file could not be read or written.
bool storeReconciledTo(const std::string& basePath, const ReconciledTo& reconciled);

// A movement of one of these days is about to be added, changed or deleted (`action`:
// "l'inserimento", "la modifica", "la cancellazione"): when either falls within the reconciled
// days the user is asked first.
// True to go on.
bool mayAlterReconciled(const std::string& basePath, support::Date day, support::Date otherDay,
                        const char* action);

}  // namespace zup::statements
