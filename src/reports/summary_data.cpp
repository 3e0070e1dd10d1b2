/*
 * Builds the data of the account summary, each function in one gatherMovements call over the
 * table. That call yields one state per pass; the callback fills each state, and the states are
 * then merged into the first. Grouped sums must be flushed after merging and before their sums or
 * index are read. Outflows are stored negative and kept as positive sums by subtracting them. Both
 * rankings are ordered by sortRanked, which runs bit passes on figure and month and then sorts
 * runs of equal keys by name.
 */
#include "reports/summary_data.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "reports/group_index.h"
#include "reports/grouped_sums.h"
#include "reports/movement_pass.h"
#include "support/storage/large_allocator.h"
#include "support/storage/radix_passes.h"

namespace zup::reports {

namespace {

bool sameMonth(const StoredDay& a, const StoredDay& b) {
    return a.year == b.year && a.month == b.month;
}

// One outflow to record for a group, together with whether its value date falls in today's month
// and year.
struct Outgoing {
    support::Amount amount;  // negative
    bool currentMonth;
};

// Positive sums for one group: all outflows, those of the current month, and how many there were.
struct GroupOutgoings {
    support::Amount total{};
    support::Amount currentMonth{};
    std::int64_t count = 0;
};

// By month of the value date, slot 0 for a movement without one.
constexpr std::size_t kMonthSlots = 13;
using MonthSums = std::array<support::Amount, kMonthSlots>;

struct MonthShare {
    support::Amount amount;  // negative
    std::size_t month;
};

// Subtracting the negative amount keeps the sums positive, so -50.00 adds 50.00 to the total.
struct AddOutgoing {
    void operator()(GroupOutgoings& group, const Outgoing& outgoing) const {
        group.total -= outgoing.amount;
        if (outgoing.currentMonth) group.currentMonth -= outgoing.amount;
        ++group.count;
    }
};
using OutgoingSums = GroupedSums<GroupOutgoings, Outgoing, AddOutgoing>;

// Combines one group's sums from two passes; both are already positive, so they are added.
void addOutgoings(GroupOutgoings& group, const GroupOutgoings& more) {
    group.total += more.total;
    group.currentMonth += more.currentMonth;
    group.count += more.count;
}

struct AddMonthShare {
    void operator()(MonthSums& group, const MonthShare& share) const {
        // share.month runs from 0 to 12, with slot 0 holding movements that have no value date.
        group[share.month] -= share.amount;
    }
};
using MonthShares = GroupedSums<MonthSums, MonthShare, AddMonthShare>;

void addMonthSums(MonthSums& group, const MonthSums& more) {
    for (std::size_t month = 0; month < kMonthSlots; ++month)
        group[month] += more[month];
}

// A group's figure, its number and the month it belongs to (0 where months do not count), sorted
// without moving the names around.
using Ranked = MonthlyOutgoings::Entry;
using Ranking = support::storage::LargeVector<Ranked>;

// By month, then largest figure first, equal figures by name. Months and figures are sorted by
// their bits, a few passes over a year's hundreds of thousands of entries; equal ones are few,
// and sorted by name after.
void sortRanked(Ranking& ranked, const GroupIndex& index) {
    // Grows as the figure shrinks.
    const auto key = [](const Ranked& r) {
        // Flipping the sign bit puts signed cents in unsigned order, and ~ reverses it. Cents 500
        // gives a smaller key than cents 100, so the larger figure comes first.
        return ~(static_cast<std::uint64_t>(r.amount.cents()) ^ (std::uint64_t{1} << 63));
    };
    // With no entries, low would stay UINT64_MAX and high 0, and high - low would wrap around.
    if (ranked.size() < 2) return;
    std::uint64_t low = UINT64_MAX, high = 0;
    std::uint32_t lastMonth = 0;
    for (const Ranked& r : ranked) {
        low = std::min(low, key(r));
        high = std::max(high, key(r));
        lastMonth = std::max(lastMonth, r.month);
    }
    // Taking low off each key means the passes cover only the spread's bits: keys within 1000 of
    // each other need 10 bits.
    support::storage::radixPasses(ranked, std::bit_width(high - low),
                                  [&](const Ranked& r) { return key(r) - low; });
    // The month passes come last, so month becomes the primary key. In outgoingRanking every month
    // is 0, and bit_width(0) asks for no passes.
    support::storage::radixPasses(ranked, std::bit_width(lastMonth),
                                  [](const Ranked& r) { return std::uint64_t{r.month}; });
    // After the passes, entries with equal figure and month lie side by side; each such run is
    // sorted by group name.
    for (auto run = ranked.begin(); run != ranked.end();) {
        const auto end = std::find_if(run, ranked.end(), [&](const Ranked& r) {
            return r.amount != run->amount || r.month != run->month;
        });
        std::sort(run, end, [&](const Ranked& a, const Ranked& b) {
            return index.name(a.number) < index.name(b.number);
        });
        run = end;
    }
}

}  // namespace

OutgoingRanking outgoingRanking(support::WorkArea& area, support::Date today) {
    const StoredDay now = StoredDay::of(today);
    struct Pass {
        FirstMovement first{};
        OutgoingSums grouped{AddOutgoing{}};
    };
    std::vector<Pass> passes = gatherMovements(
        area, [] { return Pass{}; },
        [&](Pass& pass, const support::RecordView& record, const MovementFields& fields) {
            pass.first.see(record, fields);
            const support::Amount amount = record.amount(fields.amount);
            if (!amount.isNegative()) return;
            const StoredDay valueDate = StoredDay::of(record, fields.valueDate);
            // Value dates later than today are left out.
            if (now < valueDate) return;
            pass.grouped.add(groupName(record, fields), {amount, sameMonth(valueDate, now)});
        });
    Pass& all = passes.front();
    for (std::size_t p = 1; p < passes.size(); ++p) {
        all.first.merge(passes[p].first);
        all.grouped.merge(passes[p].grouped, addOutgoings);
    }
    // The merged sums and index can only be read after this.
    all.grouped.flush();
    OutgoingRanking ranking;
    ranking.monthCount = monthCount(all.first, today);
    const auto& sums = all.grouped.sums();
    Ranking order;
    order.reserve(sums.size());
    for (std::size_t number = 0; number < sums.size(); ++number)
        order.push_back({sums[number].total, static_cast<std::uint32_t>(number), 0});
    const GroupIndex& index = all.grouped.index();
    sortRanked(order, index);
    ranking.groups.reserve(order.size());
    for (const Ranked& ranked : order) {
        const GroupOutgoings& group = sums[ranked.number];
        ranking.groups.push_back(
            {std::string(index.name(ranked.number)), group.total, group.currentMonth, group.count});
    }
    return ranking;
}

MonthlyFlows monthlyFlows(support::WorkArea& area, support::Date today) {
    const StoredDay now = StoredDay::of(today);
    struct Pass {
        MonthlyFlows flows{};
        FirstMovement first{};
    };
    std::vector<Pass> passes = gatherMovements(
        area, [] { return Pass{}; },
        [&](Pass& pass, const support::RecordView& record, const MovementFields& fields) {
            pass.first.see(record, fields);
            const StoredDay valueDate = StoredDay::of(record, fields.valueDate);
            // A movement without value date has no month to count in.
            if (valueDate.isEmpty() || now < valueDate) return;
            // Value-date month 1..12 maps to array index 0..11.
            const auto month = static_cast<std::size_t>(valueDate.month - 1);
            const support::Amount amount = record.amount(fields.amount);
            // A zero amount takes the outflow branch, where subtracting it changes nothing.
            if (amount > support::Amount())
                pass.flows.inflows[month] += amount;
            else
                pass.flows.outflows[month] -= amount;
        });
    Pass& all = passes.front();
    for (std::size_t p = 1; p < passes.size(); ++p) {
        all.first.merge(passes[p].first);
        for (std::size_t month = 0; month < 12; ++month) {
            all.flows.inflows[month] += passes[p].flows.inflows[month];
            all.flows.outflows[month] += passes[p].flows.outflows[month];
        }
    }
    all.flows.monthCount = monthCount(all.first, today);
    return all.flows;
}

MonthlyOutgoings monthlyOutgoings(support::WorkArea& area, support::Date today) {
    const StoredDay now = StoredDay::of(today);
    std::vector<MonthShares> passes = gatherMovements(
        area, [] { return MonthShares{AddMonthShare{}}; },
        [&](MonthShares& grouped, const support::RecordView& record, const MovementFields& fields) {
            const support::Amount amount = record.amount(fields.amount);
            if (!amount.isNegative()) return;
            const StoredDay valueDate = StoredDay::of(record, fields.valueDate);
            if (now < valueDate) return;
            grouped.add(groupName(record, fields),
                        {amount, static_cast<std::size_t>(valueDate.month)});
        });
    MonthShares& grouped = passes.front();
    for (std::size_t p = 1; p < passes.size(); ++p)
        grouped.merge(passes[p], addMonthSums);
    grouped.flush();
    // Every share is an outflow, so a group met in a month has a sum there, never zero.
    const auto& sums = grouped.sums();
    // Counting non-zero cells first lets entries be reserved to their exact size.
    std::size_t count = 0;
    for (const MonthSums& group : sums)
        for (const support::Amount& sum : group)
            count += sum.isZero() ? 0 : 1;
    Ranking entries;
    entries.reserve(count);
    for (std::size_t number = 0; number < sums.size(); ++number)
        for (std::size_t month = 0; month < kMonthSlots; ++month)
            if (!sums[number][month].isZero())
                entries.push_back({sums[number][month], static_cast<std::uint32_t>(number),
                                   static_cast<std::uint32_t>(month)});
    sortRanked(entries, grouped.index());
    // The index is moved into the result so that each entry's number still resolves to a name.
    return {std::move(grouped).takeIndex(), std::move(entries)};
}

}  // namespace zup::reports
