#include <regex>

#include "storage_fixture.h"
#include "support/clock.h"

namespace zup::storage_testing {
namespace {

using namespace support;

class WorkAreas : public StorageTest {};

TEST_F(WorkAreas, AliasesAndAreas) {
    DBGEN("A", {{"X", 'C', 1, 0}});
    EXPECT_EQ(GETNEWALIAS(), "ALIAS001");
    DBOPEN(true, "A", GETNEWALIAS(), true, false);
    DBOPEN(true, "A", GETNEWALIAS(), true, false);
    EXPECT_EQ(currentAreaNumber(), 2);
    EXPECT_EQ(currentArea().alias(), "ALIAS002");
    SELECT(1);
    EXPECT_EQ(GETNEWALIAS(), "ALIAS003");
    EXPECT_EQ(currentAreaNumber(), 1);  // asking for an alias selects nothing
    EXPECT_EQ(areaNumberOf("alias002"), 2);
    EXPECT_EQ(areaNumberOf("ALIAS009"), 0);
    DBCLOSE("ALIAS001");
    EXPECT_EQ(GETNEWALIAS(), "ALIAS001");
    EXPECT_EQ(areasInUse(), std::vector<int>{2});
}

TEST_F(WorkAreas, UniqueNamesCarryDateAndTime) {
    setTodayForTesting(Date::fromYmd(2024, 3, 5));
    const std::string first = GETNEWFNAME();
    const std::string second = GETNEWFNAME();
    setTodayForTesting(std::nullopt);
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::regex_match(first, std::regex("\x7f"
                                                   "20240305[1-9][0-9]{0,6}|\x7f"
                                                   "202403050")))
        << first;
}

}  // namespace
}  // namespace zup::storage_testing
