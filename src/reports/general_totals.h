#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "support/amount.h"
#include "support/storage/work_area.h"

namespace zup::reports {

// The account's figures over all its movements, computed for the totals dialog, never stored.
struct GeneralTotals {
    std::int64_t operations = 0;
    support::Amount credit{};           // the positive amounts
    support::Amount debit{};            // the negative amounts, as a positive figure
    support::Amount netOfSecurities{};  // signed, without the purchases and sales of securities
    support::Amount balance{};          // carried over plus every movement

    support::Amount imbalance() const { return credit - debit; }
};

// One pass over the live movements of `area`, starting from the carried-over balance.
GeneralTotals sumMovements(support::WorkArea& area, support::Amount carried);

// The totals of the account whose table is open in `area`, its settings file read first. No
// value when the settings or the table cannot be read (the error handler has told the user).
// The current record is the same afterwards.
std::optional<GeneralTotals> computeGeneralTotals(support::WorkArea& area,
                                                  const std::string& basePath);

// The nine lines of the totals dialog, joined by CR LF: labels of 30 characters, figures
// ending in column 43, the sign of the signed ones in column 44.
std::string totalsText(const GeneralTotals& totals);

}  // namespace zup::reports
