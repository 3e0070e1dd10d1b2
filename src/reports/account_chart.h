#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reports/interest_statement.h"
#include "reports/recorded_page.h"
#include "support/amount.h"
#include "support/date.h"

namespace zup::reports {

// The value-date balance from `from` on, until the next point or the period's end.
struct BalancePoint {
    support::Date from{};
    support::Amount balance{};
};

// Money in and money out of one month of the period by operation date, both positive.
struct MonthFlows {
    int year = 0;
    int month = 0;
    support::Amount inflow{};
    support::Amount outflow{};
};

struct AccountChart {
    InterestPeriod period{};
    std::vector<BalancePoint> balance{};
    std::vector<MonthFlows> months{};  // every month the period touches, in order
};

// The chart's figures from the carried-over balance and the live movements in any order.
AccountChart computeAccountChart(support::Amount carried,
                                 const std::vector<InterestMovement>& movements,
                                 const InterestPeriod& period);

// An axis from `low` to `high` in whole euros, `step` apart, that holds every value given.
struct AxisScale {
    std::int64_t low = 0, high = 0, step = 0;  // cents
};
AxisScale axisScale(std::int64_t lowest, std::int64_t highest);

// Where the chart goes, in device units, and the height of its lettering.
struct ChartFrame {
    int left = 0, top = 0, width = 0, height = 0;
    int fontHeight = 0;
};

// Colours of the balance line and the bars.
inline constexpr Rgb kBalanceBlue{0, 70, 170};
inline constexpr Rgb kInflowGreen = kGreen;
inline constexpr Rgb kOutflowRed{200, 30, 30};

// The chart as a display list: a title, a legend, the balance as a step line over the days on
// top, the monthly bars below, axes labelled with Italian figures and month names.
RecordedPage drawAccountChart(const AccountChart& chart, const ChartFrame& frame);

}  // namespace zup::reports
