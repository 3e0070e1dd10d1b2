#include "reports/summary_data.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "reports/movement_pass.h"

namespace zup::reports {

namespace {

// Group names looked up by their bytes without building a string for every movement: an
// account of a year may hold a hundred thousand distinct notes.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
        return std::hash<std::string_view>()(name);
    }
};
using NameIndex = std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>>;

// The index of `name` in `list`, appended with `make` when it is not there yet.
template <typename Entry, typename Make>
Entry& entryNamed(NameIndex& index, std::vector<Entry>& list, std::string_view name, Make&& make) {
    auto found = index.find(name);
    if (found == index.end()) {
        found = index.emplace(std::string(name), list.size()).first;
        list.push_back(make());
    }
    return list[found->second];
}

bool reached(support::Date valueDate, support::Date today) {
    return !(today < valueDate);
}

bool sameMonth(support::Date a, support::Date b) {
    return a.year() == b.year() && a.month() == b.month();
}

}  // namespace

OutgoingRanking outgoingRanking(support::WorkArea& area, support::Date today) {
    OutgoingRanking ranking;
    FirstMovement first;
    NameIndex index;
    forEachMovement(area, [&](const support::RecordView& record, const MovementFields& fields) {
        first.see(record, fields);
        const support::Amount amount = record.amount(fields.amount);
        if (!amount.isNegative()) return;
        const support::Date valueDate = record.date(fields.valueDate);
        if (!reached(valueDate, today)) return;
        const std::string_view name = groupName(record, fields);
        OutgoingGroup& group = entryNamed(index, ranking.groups, name,
                                          [&] { return OutgoingGroup{.name = std::string(name)}; });
        group.total -= amount;
        if (sameMonth(valueDate, today)) group.currentMonth -= amount;
        ++group.count;
    });
    ranking.monthCount = monthCount(first, today);
    std::sort(ranking.groups.begin(), ranking.groups.end(),
              [](const OutgoingGroup& a, const OutgoingGroup& b) {
                  if (a.total != b.total) return a.total > b.total;
                  return a.name < b.name;
              });
    return ranking;
}

MonthlyFlows monthlyFlows(support::WorkArea& area, support::Date today) {
    MonthlyFlows flows;
    FirstMovement first;
    forEachMovement(area, [&](const support::RecordView& record, const MovementFields& fields) {
        first.see(record, fields);
        const support::Date valueDate = record.date(fields.valueDate);
        // A movement without value date has no month to count in.
        if (valueDate.isEmpty() || !reached(valueDate, today)) return;
        const auto month = static_cast<std::size_t>(valueDate.month() - 1);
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
    std::vector<MonthlyOutgoing> entries;
    std::array<NameIndex, 13> months;  // 0: the empty value date
    forEachMovement(area, [&](const support::RecordView& record, const MovementFields& fields) {
        const support::Amount amount = record.amount(fields.amount);
        if (!amount.isNegative()) return;
        const support::Date valueDate = record.date(fields.valueDate);
        if (!reached(valueDate, today)) return;
        const int month = valueDate.month();
        const std::string_view name = groupName(record, fields);
        entryNamed(months[static_cast<std::size_t>(month)], entries, name, [&] {
            return MonthlyOutgoing{.month = month, .name = std::string(name)};
        }).amount -= amount;
    });
    std::sort(entries.begin(), entries.end(),
              [](const MonthlyOutgoing& a, const MonthlyOutgoing& b) {
                  if (a.month != b.month) return a.month < b.month;
                  if (a.amount != b.amount) return a.amount > b.amount;
                  return a.name < b.name;
              });
    return entries;
}

}  // namespace zup::reports
