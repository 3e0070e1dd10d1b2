#include "reports/summary_data.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "reports/sample_account.h"
#include "support/clock.h"
#include "support/text.h"
#include "testing/small_parts.h"

namespace {

using namespace zup::reports;
using namespace zup::support;

// A movement as the reference sums read it: stored bytes, the value date maybe empty.
struct Movement {
    std::int64_t cents;
    Date valueDate;
    std::string category, note;
};

// Names that share all but their last byte, a prefix of them, case twins, a note with trailing
// blanks that joins the group without them, a few names that come back often enough to meet
// again inside one batch of lookups, and hundreds met only a few times.
std::vector<std::string> notes() {
    const std::string stem(39, 'a');
    std::vector<std::string> names{"",       "",    "",         "",         "Enel", "enel",
                                   "Enel  ", "Ene", stem + "b", stem + "c", stem,   "Zeta"};
    for (int i = 0; i < 700; ++i)
        names.push_back("nota " + std::to_string(i));
    return names;
}

// Random movements of 2025 and 2026 in scattered order; some lie after today by value date,
// some have none.
std::vector<Movement> randomMovements(int count) {
    std::mt19937 random(20260316);
    const std::vector<std::string> names = notes();
    const std::vector<std::string> categories{"Bancomat", "Utenze", "Varie", "Stipendio"};
    std::vector<Movement> out;
    for (int i = 0; i < count; ++i) {
        Movement m;
        m.cents = std::uniform_int_distribution<std::int64_t>(-60000, 20000)(random);
        if (random() % 20 != 0)
            m.valueDate = *Date::fromYmd(2025 + static_cast<int>(random() % 2),
                                         1 + static_cast<int>(random() % 12),
                                         1 + static_cast<int>(random() % 28));
        m.category = categories[random() % categories.size()];
        // Half the movements share a handful of names.
        m.note = names[random() % (random() % 2 ? 12 : names.size())];
        out.push_back(m);
    }
    return out;
}

std::string groupOf(const Movement& m) {
    const std::string_view note = trimRight(m.note);
    return std::string(note.empty() ? trimRight(m.category) : note);
}

bool counts(const Movement& m, Date today) {
    return m.cents < 0 && !(today < m.valueDate);
}

std::vector<OutgoingGroup> referenceRanking(const std::vector<Movement>& movements, Date today) {
    std::map<std::string, OutgoingGroup> groups;
    for (const Movement& m : movements) {
        if (!counts(m, today)) continue;
        OutgoingGroup& group = groups[groupOf(m)];
        group.total += Amount::fromCents(-m.cents);
        if (!m.valueDate.isEmpty() && m.valueDate.year() == today.year() &&
            m.valueDate.month() == today.month())
            group.currentMonth += Amount::fromCents(-m.cents);
        ++group.count;
    }
    std::vector<OutgoingGroup> out;
    for (auto& [name, group] : groups) {
        group.name = name;
        out.push_back(group);
    }
    std::stable_sort(out.begin(), out.end(), [](const OutgoingGroup& a, const OutgoingGroup& b) {
        return a.total > b.total;
    });
    return out;
}

// A group's outgoings in a month, its name kept with it.
struct ExpectedShare {
    int month;
    std::string name;
    Amount amount;
};

std::vector<ExpectedShare> referenceByMonth(const std::vector<Movement>& movements, Date today) {
    std::map<std::tuple<int, std::string>, Amount> sums;
    for (const Movement& m : movements)
        if (counts(m, today))
            sums[{m.valueDate.isEmpty() ? 0 : m.valueDate.month(), groupOf(m)}] +=
                Amount::fromCents(-m.cents);
    std::vector<ExpectedShare> out;
    for (const auto& [key, amount] : sums)
        out.push_back({std::get<0>(key), std::get<1>(key), amount});
    std::stable_sort(out.begin(), out.end(), [](const ExpectedShare& a, const ExpectedShare& b) {
        if (a.month != b.month) return a.month < b.month;
        return a.amount > b.amount;
    });
    return out;
}

void expectRanking(const OutgoingRanking& ranking, const std::vector<OutgoingGroup>& expected) {
    ASSERT_EQ(ranking.groups.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const OutgoingGroup& group = ranking.groups[i];
        EXPECT_EQ(group.name, expected[i].name) << i;
        EXPECT_EQ(group.total, expected[i].total) << group.name;
        EXPECT_EQ(group.currentMonth, expected[i].currentMonth) << group.name;
        EXPECT_EQ(group.count, expected[i].count) << group.name;
    }
}

void expectByMonth(const MonthlyOutgoings& entries, const std::vector<ExpectedShare>& expected) {
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].month, expected[i].month) << i;
        EXPECT_EQ(entries[i].name, expected[i].name) << i;
        EXPECT_EQ(entries[i].amount, expected[i].amount) << entries[i].name;
    }
}

// The grouped sections against sums kept in ordered maps, over a table of many names: in one
// pass, and in parts that run side by side over the table read back from the file (the first
// movement of the year is then met by a later part than the first).
TEST(SummaryData, GroupsAsAPlainMapWould) {
    const Date today = *Date::fromYmd(2026, 3, 16);
    setTodayForTesting(today);
    zup::testing::SampleAccount account("summary_data");
    std::vector<Movement> movements = randomMovements(2500);
    movements[2000].valueDate = *Date::fromYmd(2024, 5, 1);
    for (std::size_t i = 0; i < movements.size(); ++i) {
        const Movement& m = movements[i];
        const Date date = i == 2000 ? *Date::fromYmd(2024, 5, 1) : today;
        account.addMovement(date, m.cents, m.valueDate, m.category, "", m.note);
    }
    const std::vector<OutgoingGroup> expected = referenceRanking(movements, today);
    const std::vector<ExpectedShare> byMonth = referenceByMonth(movements, today);
    const auto expectSections = [&] {
        const OutgoingRanking ranking = outgoingRanking(account.table(), today);
        expectRanking(ranking, expected);
        EXPECT_EQ(ranking.monthCount, 12);  // the first movement lies in 2024
        expectByMonth(monthlyOutgoings(account.table(), today), byMonth);
        EXPECT_EQ(monthlyFlows(account.table(), today).monthCount, 12);
    };
    expectSections();
    account.reopen();
    const zup::testing::SmallParts parts;
    ASSERT_GT(account.table().passParts(), 1U);
    expectSections();
    setTodayForTesting(std::nullopt);
}

}  // namespace
