#pragma once

#include <optional>
#include <string>

#include "reports/account_chart.h"
#include "support/storage/work_area.h"

namespace zup::reports {

// The chart of the account whose movement table is open in `area` over a period. No value when
// the account cannot be read (the error handler has told the user).
std::optional<AccountChart> readAccountChart(support::WorkArea& area, const std::string& basePath,
                                             const InterestPeriod& period);

// The chart printed under the date and the account's bank and IBAN, into the preview.
void printAccountChart(const AccountChart& chart, const std::string& basePath);

}  // namespace zup::reports
