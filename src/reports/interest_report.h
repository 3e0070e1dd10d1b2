#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reports/interest_statement.h"
#include "support/storage/work_area.h"

namespace zup::reports {

// The carried-over balance and the live movements of an account, as the statement and the
// chart read them.
struct AccountMovements {
    support::Amount carried{};
    std::vector<InterestMovement> movements{};
};

// Those of the account whose movement table is open in `area`. The current record is the same
// afterwards. No value when the settings file or the table cannot be read (the error handler has
// told the user).
std::optional<AccountMovements> readAccountMovements(support::WorkArea& area,
                                                     const std::string& basePath);

// The statement of the account whose movement table is open in `area`, from its carried-over
// balance and its live movements. The current record is the same afterwards. No value when the
// settings file or the table cannot be read (the error handler has told the user).
std::optional<InterestStatement> readInterestStatement(support::WorkArea& area,
                                                       const std::string& basePath,
                                                       const InterestPeriod& period,
                                                       const InterestRates& rates);

// The statement's text printed into the preview: every page starts with the date, the account's
// bank and IBAN, the statement's title and rates and the column heading, and ends with its
// number.
void printInterestStatement(const std::string& text, const std::string& basePath);

}  // namespace zup::reports
