#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reports/group_index.h"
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

// The outgoings of one group in one month, a positive figure; the name lies in the
// MonthlyOutgoings it was read from.
struct MonthlyOutgoing {
    int month = 0;
    std::string_view name{};
    support::Amount amount{};
};
// By month, then largest amount first; equal amounts of a month by name. A year of scattered
// notes gives hundreds of thousands of them: each is a group's number, its month and its amount,
// and the names lie once each in the groups' index.
class MonthlyOutgoings {
  public:
    struct Entry {
        support::Amount amount;
        std::uint32_t number;  // of the group's name in `names`
        std::uint32_t month;
    };
    MonthlyOutgoings(GroupIndex names, support::storage::LargeVector<Entry> entries)
        : names_(std::move(names)), entries_(std::move(entries)) {}

    std::size_t size() const { return entries_.size(); }
    MonthlyOutgoing operator[](std::size_t i) const {
        const Entry& entry = entries_[i];
        return {static_cast<int>(entry.month), names_.name(entry.number), entry.amount};
    }

  private:
    GroupIndex names_;
    support::storage::LargeVector<Entry> entries_;
};
MonthlyOutgoings monthlyOutgoings(support::WorkArea& area, support::Date today);

}  // namespace zup::reports
