#include "reports/summary_data.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>

#include "reports/group_index.h"
#include "reports/grouped_sums.h"
#include "reports/movement_pass.h"
#include "support/storage/large_allocator.h"

namespace zup::reports {

namespace {

bool sameMonth(const StoredDay& a, const StoredDay& b) {
    return a.year == b.year && a.month == b.month;
}

struct Outgoing {
    support::Amount amount;  // negative
    bool currentMonth;
};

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

// A group's figure and its number, sorted without moving the names around.
struct Ranked {
    support::Amount amount;
    std::size_t number;
};

using Ranking = support::storage::LargeVector<Ranked>;

// Largest figure first, equal figures by name.
void sortRanked(Ranking& ranked, const GroupIndex& index) {
    std::sort(ranked.begin(), ranked.end(), [&](const Ranked& a, const Ranked& b) {
        if (a.amount != b.amount) return a.amount > b.amount;
        return index.name(a.number) < index.name(b.number);
    });
}

}  // namespace

OutgoingRanking outgoingRanking(support::WorkArea& area, support::Date today) {
    const StoredDay now = StoredDay::of(today);
    FirstMovement first;
    const auto add = [](GroupOutgoings& group, const Outgoing& outgoing) {
        group.total -= outgoing.amount;
        if (outgoing.currentMonth) group.currentMonth -= outgoing.amount;
        ++group.count;
    };
    GroupedSums<GroupOutgoings, Outgoing, decltype(add)> grouped(add);
    forEachMovement(area, [&](const support::RecordView& record, const MovementFields& fields) {
        first.see(record, fields);
        const support::Amount amount = record.amount(fields.amount);
        if (!amount.isNegative()) return;
        const StoredDay valueDate = StoredDay::of(record, fields.valueDate);
        if (now < valueDate) return;
        grouped.add(groupName(record, fields), {amount, sameMonth(valueDate, now)});
    });
    grouped.flush();
    OutgoingRanking ranking;
    ranking.monthCount = monthCount(first, today);
    const auto& sums = grouped.sums();
    Ranking order;
    order.reserve(sums.size());
    for (std::size_t number = 0; number < sums.size(); ++number)
        order.push_back({sums[number].total, number});
    sortRanked(order, grouped.index());
    ranking.groups.reserve(order.size());
    for (const Ranked& ranked : order) {
        const GroupOutgoings& group = sums[ranked.number];
        ranking.groups.push_back({std::string(grouped.index().name(ranked.number)), group.total,
                                  group.currentMonth, group.count});
    }
    return ranking;
}

MonthlyFlows monthlyFlows(support::WorkArea& area, support::Date today) {
    const StoredDay now = StoredDay::of(today);
    MonthlyFlows flows;
    FirstMovement first;
    forEachMovement(area, [&](const support::RecordView& record, const MovementFields& fields) {
        first.see(record, fields);
        const StoredDay valueDate = StoredDay::of(record, fields.valueDate);
        // A movement without value date has no month to count in.
        if (valueDate.isEmpty() || now < valueDate) return;
        const auto month = static_cast<std::size_t>(valueDate.month - 1);
        const support::Amount amount = record.amount(fields.amount);
        if (amount > support::Amount())
            flows.inflows[month] += amount;
        else
            flows.outflows[month] -= amount;
    });
    flows.monthCount = monthCount(first, today);
    return flows;
}

MonthlyOutgoings monthlyOutgoings(support::WorkArea& area, support::Date today) {
    const StoredDay now = StoredDay::of(today);
    const auto add = [](MonthSums& group, const MonthShare& share) {
        group[share.month] -= share.amount;
    };
    GroupedSums<MonthSums, MonthShare, decltype(add)> grouped(add);
    forEachMovement(area, [&](const support::RecordView& record, const MovementFields& fields) {
        const support::Amount amount = record.amount(fields.amount);
        if (!amount.isNegative()) return;
        const StoredDay valueDate = StoredDay::of(record, fields.valueDate);
        if (now < valueDate) return;
        grouped.add(groupName(record, fields), {amount, static_cast<std::size_t>(valueDate.month)});
    });
    grouped.flush();
    // Every share is an outflow, so a group met in a month has a sum there, never zero.
    const auto& sums = grouped.sums();
    std::array<std::size_t, kMonthSlots> counts{};
    for (const MonthSums& group : sums)
        for (std::size_t month = 0; month < kMonthSlots; ++month)
            counts[month] += group[month].isZero() ? 0 : 1;
    std::array<Ranking, kMonthSlots> months;
    for (std::size_t month = 0; month < kMonthSlots; ++month)
        months[month].reserve(counts[month]);
    for (std::size_t number = 0; number < sums.size(); ++number)
        for (std::size_t month = 0; month < kMonthSlots; ++month)
            if (!sums[number][month].isZero())
                months[month].push_back({sums[number][month], number});
    MonthlyOutgoings entries;
    entries.reserve(std::accumulate(counts.begin(), counts.end(), std::size_t{0}));
    for (std::size_t month = 0; month < kMonthSlots; ++month) {
        sortRanked(months[month], grouped.index());
        for (const Ranked& ranked : months[month])
            entries.push_back({static_cast<int>(month),
                               std::string(grouped.index().name(ranked.number)), ranked.amount});
    }
    return entries;
}

}  // namespace zup::reports
