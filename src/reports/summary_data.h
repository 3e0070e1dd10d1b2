#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/amount.h"
#include "support/date.h"
#include "support/storage/large_allocator.h"
#include "support/storage/work_area.h"

namespace zup::reports {

// The movements the summary reads are those whose value date has been reached by `today`;
// months are month numbers of the value date, without the year. Names are stored bytes
// (Windows-1252). Each function is one pass over the table.

// The outgoings of one group: outflows as positive figures.
struct OutgoingGroup {
    std::string name{};
    support::Amount total{};
    support::Amount currentMonth{};  // value date in the current month of the current year
    std::int64_t count = 0;
};

struct OutgoingRanking {
    // Largest total first, equal totals by name; as many as a year has notes, in huge pages.
    support::storage::LargeVector<OutgoingGroup> groups;
    int monthCount = 12;
};
OutgoingRanking outgoingRanking(support::WorkArea& area, support::Date today);

// Inflows and outflows (positive figures) of months 1 to 12, at index month - 1.
struct MonthlyFlows {
    std::array<support::Amount, 12> inflows{};
    std::array<support::Amount, 12> outflows{};
    int monthCount = 12;
};
MonthlyFlows monthlyFlows(support::WorkArea& area, support::Date today);

// The outgoings of one group in one month, a positive figure.
struct MonthlyOutgoing {
    int month = 0;
    std::string name{};
    support::Amount amount{};
};
// By month, then largest amount first; equal amounts of a month by name. A year of scattered
// notes gives hundreds of thousands of them: they lie in huge pages.
using MonthlyOutgoings = support::storage::LargeVector<MonthlyOutgoing>;
MonthlyOutgoings monthlyOutgoings(support::WorkArea& area, support::Date today);

}  // namespace zup::reports
