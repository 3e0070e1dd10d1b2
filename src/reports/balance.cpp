#include "reports/balance.h"

#include <chrono>
#include <vector>

#include "accounts/account_settings_io.h"
#include "accounts/account_values.h"
#include "accounts/base_path.h"
#include "reports/balance_form.h"
#include "reports/movement_pass.h"
#include "support/clock.h"
#include "support/program_settings.h"
#include "support/storage/error_rule.h"
#include "support/storage/work_area.h"

namespace zup::reports {

namespace {

support::Amount movementsTotal(support::WorkArea& area, bool byValueDate) {
    const StoredDay today = StoredDay::of(support::today());
    // Every live movement counts, whatever order or view the window shows: record order is
    // also the one the disk reads fastest. Whole cents add up the same in any order of parts.
    const std::vector<support::Amount> parts = gatherMovements(
        area, [] { return support::Amount(); },
        [&](support::Amount& part, const support::RecordView& record,
            const MovementFields& fields) {
            if (!byValueDate || !(today < StoredDay::of(record, fields.valueDate)))
                part += record.amount(fields.amount);
        });
    support::Amount total;
    for (const support::Amount part : parts)
        total += part;
    return total;
}

}  // namespace

std::optional<support::Amount> computeBalance(support::WorkArea& area, const std::string& basePath,
                                              const std::string& programIni) {
    const bool byValueDate = support::valueDateBalance(programIni);
    std::optional<support::Amount> balance;
    try {
        const support::Amount carried =
            accounts::AccountValues(accounts::readAccountSettings(basePath)).carriedBalance();
        support::underErrorRule([&] { balance = carried + movementsTotal(area, byValueDate); });
    } catch (const support::AbortSignal&) {
        balance.reset();
    }
    return balance;
}

namespace {

bool sameStamp(const std::optional<support::storage::FileIdentity>& now,
               const std::optional<support::storage::FileIdentity>& then) {
    if (!now || !then) return !now && !then;
    return now->unchangedSince(*then);
}

std::optional<support::storage::FileIdentity> stampOf(const std::string& path) {
    return support::storage::fileLayer().identityAt(path, support::storage::FollowLinks::Yes);
}

// A file may be written again within the clock tick that stamped it, keeping its stamp: a stamp
// that recent cannot vouch for the file yet.
bool settled(const std::optional<support::storage::FileIdentity>& stamp) {
    if (!stamp) return true;
    const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    return now - stamp->modified > 2'000'000'000;
}

}  // namespace

bool KeptBalance::Inputs::sameAs(const Inputs& other) const {
    return table == other.table && sameStamp(settings, other.settings) &&
           sameStamp(programSettings, other.programSettings) && today == other.today;
}

KeptBalance::Inputs KeptBalance::inputsOf(const support::WorkArea& area,
                                          const std::string& basePath,
                                          const std::string& programIni) {
    return {area.version(), stampOf(accounts::settingsFile(basePath)), stampOf(programIni),
            support::today()};
}

std::optional<support::Amount> KeptBalance::get(support::WorkArea& area,
                                                const std::string& basePath,
                                                const std::string& programIni) {
    Inputs now = inputsOf(area, basePath, programIni);
    if (inputs_ && inputs_->sameAs(now)) return balance_;
    // A failure is kept too: its message is not repeated on every repaint.
    balance_ = computeBalance(area, basePath, programIni);
    if (settled(now.settings) && settled(now.programSettings))
        inputs_ = std::move(now);
    else
        inputs_.reset();
    return balance_;
}

std::optional<support::Amount> SALDO(support::WorkArea& area, const std::string& basePath,
                                     bool show) {
    const auto balance = computeBalance(area, basePath);
    if (balance && show) showBalanceForm(*balance, basePath);
    return balance;
}

}  // namespace zup::reports
