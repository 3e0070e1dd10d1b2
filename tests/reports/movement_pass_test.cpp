#include "reports/movement_pass.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/storage/errors.h"

namespace {

using namespace zup::reports;
using zup::support::DbError;
using zup::support::RecordView;
using zup::support::storage::Field;

const std::vector<Field> kFields{{"DATA", 'D', 8, 0, 1}};
const std::string kFile = "conto.dbf";

RecordView recordOf(const std::string& record) {
    return RecordView(kFields, record, 1, kFile);
}

struct DayCase {
    std::string stored;
    std::optional<StoredDay> day;  // none: the damaged date is reported as a bad value
};

// Every digit's place read, the last day of each kind of month, leap days of leap and common
// years, and digits that make no day next to a byte that is no digit.
TEST(StoredDay, ReadsTheStoredDigitsAndReportsWhatIsNoDay) {
    const std::vector<DayCase> cases{
        {"20260316", StoredDay{2026, 3, 16}},
        {"19870921", StoredDay{1987, 9, 21}},
        {"99991231", StoredDay{9999, 12, 31}},
        {"00010101", StoredDay{1, 1, 1}},
        {"20240229", StoredDay{2024, 2, 29}},
        {"20000229", StoredDay{2000, 2, 29}},
        {"20260430", StoredDay{2026, 4, 30}},
        {"        ", StoredDay{}},
        {"20230229", std::nullopt},
        {"19000229", std::nullopt},
        {"20260431", std::nullopt},
        {"20261301", std::nullopt},
        {"20260001", std::nullopt},
        {"20260100", std::nullopt},
        {"00000101", std::nullopt},
        {"2026031 ", std::nullopt},
        {"2026:316", std::nullopt},
        {"2026/316", std::nullopt},
    };
    for (const DayCase& c : cases) {
        const std::string record = " " + c.stored;
        if (c.day)
            EXPECT_EQ(StoredDay::of(recordOf(record), 0), *c.day) << c.stored;
        else
            EXPECT_THROW(StoredDay::of(recordOf(record), 0), DbError) << c.stored;
    }
}

// The first by operation date: years before months before days, the empty date before all, the
// first seen among equal dates, and a later pass only with a strictly earlier date.
TEST(FirstMovement, IsTheEarliestDateFirstSeen) {
    const std::vector<Field> fields{{"DATA", 'D', 8, 0, 1}, {"VALUTA", 'D', 8, 0, 9}};
    MovementFields movement;
    movement.date = 0;
    movement.valueDate = 1;
    const auto see = [&](FirstMovement& first, const std::string& date, const std::string& value) {
        const std::string record = " " + date + value;
        first.see(RecordView(fields, record, 1, kFile), movement);
    };
    FirstMovement first;
    EXPECT_FALSE(first.found());
    see(first, "20260101", "20260101");
    see(first, "20251231", "20250101");
    see(first, "20251231", "20240101");
    see(first, "20260101", "20230101");
    EXPECT_EQ(first.valueYear(), 2025);

    FirstMovement later;
    see(later, "20251231", "20220101");
    first.merge(later);
    EXPECT_EQ(first.valueYear(), 2025);
    see(later, "        ", "20210101");
    first.merge(later);
    EXPECT_EQ(first.valueYear(), 2021);
}

}  // namespace
