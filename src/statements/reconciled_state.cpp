/*
 * Keeps the day and bank balance an account was last reconciled to in its settings, and asks the
 * user before a movement inside those days is changed. reconciledTo and setReconciledTo work on a
 * settings document already in memory; accountReconciledTo and storeReconciledTo put them around
 * the account's settings file, the store running inside support::guarded so that a failure comes
 * back as false. mayAlterReconciled reads the stored state afresh on each call.
 */
#include "statements/reconciled_state.h"

#include "accounts/base_path.h"
#include "statements/settings_document.h"
#include "support/message_service.h"
#include "support/number_format.h"
#include "support/storage/error_rule.h"

namespace zup::statements {

std::optional<ReconciledTo> reconciledTo(const support::IniDocument& settings) {
    const auto date = settings.get(kReconciledSection, "Data");
    const auto balance = settings.get(kReconciledSection, "Saldo");
    if (!date || !balance) return std::nullopt;
    const auto day = support::Date::fromStorage(*date);
    const auto figure = support::Amount::fromText(*balance);
    // An unreadable date or figure, or an empty date, counts as never reconciled, so
    // mayAlterReconciled then lets every change through without asking.
    if (!day || day->isEmpty() || !figure) return std::nullopt;
    return ReconciledTo{*day, *figure};
}

void setReconciledTo(support::IniDocument& settings, const ReconciledTo& reconciled) {
    settings.set(kReconciledSection, "Data", reconciled.date.toStorage());
    settings.set(kReconciledSection, "Saldo", reconciled.balance.toPlainText());
}

std::optional<ReconciledTo> accountReconciledTo(const std::string& basePath) {
    const auto settings = support::readIniFile(accounts::settingsFile(basePath));
    return settings ? reconciledTo(*settings) : std::nullopt;
}

// The section is set on the document just read and the whole document is written back.
bool storeReconciledTo(const std::string& basePath, const ReconciledTo& reconciled) {
    return support::guarded([&] {
        support::IniDocument settings = settingsDocument(basePath);
        setReconciledTo(settings, reconciled);
        writeSettings(basePath, settings);
    });
}

bool mayAlterReconciled(const std::string& basePath, support::Date day, support::Date otherDay,
                        const char* action) {
    const auto reconciled = accountReconciledTo(basePath);
    // A day counts up to and including the reconciled day: with the account reconciled to 31/01, a
    // movement of 31/01 asks and one of 01/02 does not. An empty day never counts, so an empty
    // `otherDay` leaves only `day` checked. The lambda dereferences `reconciled`, which is safe
    // only because the check on the next line tests it before any call.
    const auto within = [&](support::Date d) { return !d.isEmpty() && d <= reconciled->date; };
    if (!reconciled || (!within(day) && !within(otherDay))) return true;
    return support::POPMSG(
        "Il movimento rientra nel periodo già riconciliato con l'estratto "
        "conto (fino al " +
            reconciled->date.toText() + ", saldo " + support::exactAmountText(reconciled->balance) +
            ").;Confermi " + action + "?",
        support::MessageKind::YesNo);
}

}  // namespace zup::statements
