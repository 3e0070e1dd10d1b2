#include "reports/totals.h"

#include "accounts/account_settings_io.h"
#include "accounts/account_values.h"
#include "reports/general_totals.h"
#include "reports/memo_print.h"
#include "reports/totals_form.h"
#include "support/clock.h"
#include "support/message_service.h"

namespace zup::reports {

void TOTALI(support::WorkArea& area, const std::string& basePath, const WindowPainting& window) {
    support::POPMSG("Elaborazione in corso.");
    const auto totals = computeGeneralTotals(area, basePath);
    support::POPMSG(std::nullopt);
    if (totals) showTotalsForm(totalsText(*totals), area, basePath, window);
}

void STAMPA(const std::string& text, const std::string& basePath) {
    const accounts::AccountValues values(accounts::readAccountSettings(basePath));
    const std::string bank = values.bank(), iban = values.iban();
    MEMOPRT(text, "Totali generali",
            {[](const TPrinter&) { return "Data: " + support::today().toText(); },
             {},
             [bank](const TPrinter&) { return "Banca: " + bank; },
             [iban](const TPrinter&) { return "IBAN:  " + iban; },
             {}},
            false, true);
}

}  // namespace zup::reports
