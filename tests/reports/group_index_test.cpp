#include "reports/group_index.h"

#include <gtest/gtest.h>

#include <string>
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

}  // namespace
