#include "reports/interest_report.h"

#include <vector>

#include "accounts/account_settings_io.h"
#include "accounts/account_values.h"
#include "reports/memo_print.h"
#include "reports/movement_pass.h"
#include "support/clock.h"
#include "support/storage/error_rule.h"
#include "support/storage/errors.h"

namespace zup::reports {

namespace {

std::vector<InterestMovement> liveMovements(support::WorkArea& area) {
    std::vector<InterestMovement> movements;
    forEachMovement(area, [&](const support::RecordView& record, const MovementFields& fields) {
        movements.push_back({record.date(fields.date), record.date(fields.valueDate),
                             record.amount(fields.amount)});
    });
    return movements;
}

}  // namespace

std::optional<AccountMovements> readAccountMovements(support::WorkArea& area,
                                                     const std::string& basePath) {
    const std::uint32_t remembered = area.recno();
    std::optional<AccountMovements> read;
    try {
        const support::Amount carried =
            accounts::AccountValues(accounts::readAccountSettings(basePath)).carriedBalance();
        support::underErrorRule([&] { read = AccountMovements{carried, liveMovements(area)}; });
    } catch (const support::AbortSignal&) {
        read.reset();
    }
    if (area.used()) area.goTo(remembered);
    return read;
}

std::optional<InterestStatement> readInterestStatement(support::WorkArea& area,
                                                       const std::string& basePath,
                                                       const InterestPeriod& period,
                                                       const InterestRates& rates) {
    const auto read = readAccountMovements(area, basePath);
    if (!read) return std::nullopt;
    return computeInterestStatement(read->carried, read->movements, period, rates);
}

void printInterestStatement(const std::string& text, const std::string& basePath) {
    const accounts::AccountValues values(accounts::readAccountSettings(basePath));
    const std::string bank = values.bank(), iban = values.iban();
    MEMOPRT(text, "Scalare e interessi",
            {[](const TPrinter&) { return "Data: " + support::today().toText(); },
             {},
             [bank](const TPrinter&) { return "Banca: " + bank; },
             [iban](const TPrinter&) { return "IBAN:  " + iban; },
             {}},
            false, true);
}

}  // namespace zup::reports
