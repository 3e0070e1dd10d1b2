#include "reports/group_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using zup::reports::GroupIndex;

// Names that differ in case, by a trailing character or only by being a prefix are different
// groups; numbers stay as first given while the table grows.
TEST(GroupIndex, EachDistinctNameKeepsItsNumber) {
    GroupIndex index;
    std::vector<std::string> names{"Enel", "enel", "Enel ", "Ene", ""};
    for (int i = 0; i < 5000; ++i)
        names.push_back("nota " + std::to_string(i));
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(index.number(names[i]), i) << names[i];
    for (std::size_t i = names.size(); i-- > 0;)
        EXPECT_EQ(index.number(names[i]), i) << names[i];
    ASSERT_EQ(index.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(index.name(i), names[i]);
}

// Two names whose hashes share the tag kept in a slot and the first slot of a small table are
// told apart by their bytes, whichever comes first.
TEST(GroupIndex, NamesWithTheSameTagStayApart) {
    const auto name = [](std::uint32_t i) { return "nota " + std::to_string(i); };
    // About eight such pairs among two million names: 38 bits alike.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> keyed;
    for (std::uint32_t i = 0; i < 2'000'000; ++i) {
        const std::uint64_t hash = GroupIndex::hashOf(name(i));
        keyed.emplace_back((hash >> 32) << 6 | (hash & 63), i);
    }
    std::sort(keyed.begin(), keyed.end());
    int pairs = 0;
    for (std::size_t i = 1; i < keyed.size(); ++i) {
        if (keyed[i].first != keyed[i - 1].first) continue;
        ++pairs;
        const std::string a = name(keyed[i - 1].second), b = name(keyed[i].second);
        GroupIndex index;
        EXPECT_EQ(index.number(a), 0u);
        EXPECT_EQ(index.number(b), 1u) << a << " / " << b;
        EXPECT_EQ(index.number(a), 0u);
        EXPECT_EQ(index.number(b), 1u);
    }
    EXPECT_GT(pairs, 0);
}

}  // namespace
