#include "reports/summary_data.h"

#include <algorithm>
#include <string_view>

#include "reports/group_index.h"
#include "reports/movement_pass.h"

namespace zup::reports {

namespace {

bool sameMonth(const StoredDay& a, const StoredDay& b) {
    return a.year == b.year && a.month == b.month;
}

}  // namespace

OutgoingRanking outgoingRanking(support::WorkArea& area, support::Date today) {
    const StoredDay now = StoredDay::of(today);
    OutgoingRanking ranking;
    FirstMovement first;
    GroupIndex index;
    std::vector<OutgoingGroup>& groups = ranking.groups;
    forEachMovement(area, [&](const support::RecordView& record, const MovementFields& fields) {
        first.see(record, fields);
        const support::Amount amount = record.amount(fields.amount);
        if (!amount.isNegative()) return;
        const StoredDay valueDate = StoredDay::of(record, fields.valueDate);
        if (now < valueDate) return;
        const std::size_t number = index.number(groupName(record, fields));
        if (number == groups.size()) groups.emplace_back();
        OutgoingGroup& group = groups[number];
        group.total -= amount;
        if (sameMonth(valueDate, now)) group.currentMonth -= amount;
        ++group.count;
    });
    for (std::size_t number = 0; number < groups.size(); ++number)
        groups[number].name = index.name(number);
    ranking.monthCount = monthCount(first, today);
    std::sort(groups.begin(), groups.end(), [](const OutgoingGroup& a, const OutgoingGroup& b) {
        if (a.total != b.total) return a.total > b.total;
        return a.name < b.name;
    });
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

std::vector<MonthlyOutgoing> monthlyOutgoings(support::WorkArea& area, support::Date today) {
    const StoredDay now = StoredDay::of(today);
    std::vector<MonthlyOutgoing> entries;
    GroupIndex index;  // of the month's number as one byte, then the group name
    std::string key;
    forEachMovement(area, [&](const support::RecordView& record, const MovementFields& fields) {
        const support::Amount amount = record.amount(fields.amount);
        if (!amount.isNegative()) return;
        const StoredDay valueDate = StoredDay::of(record, fields.valueDate);
        if (now < valueDate) return;
        key.assign(1, static_cast<char>(valueDate.month));
        key += groupName(record, fields);
        const std::size_t number = index.number(key);
        if (number == entries.size()) entries.push_back({.month = valueDate.month});
        entries[number].amount -= amount;
    });
    for (std::size_t number = 0; number < entries.size(); ++number)
        entries[number].name = index.name(number).substr(1);
    std::sort(entries.begin(), entries.end(),
              [](const MonthlyOutgoing& a, const MonthlyOutgoing& b) {
                  if (a.month != b.month) return a.month < b.month;
                  if (a.amount != b.amount) return a.amount > b.amount;
                  return a.name < b.name;
              });
    return entries;
}

}  // namespace zup::reports
