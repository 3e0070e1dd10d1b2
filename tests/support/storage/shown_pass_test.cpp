#include <stdexcept>

#include "storage_fixture.h"

namespace zup::storage_testing {
namespace {

using namespace support;

// Twelve movements read back from the file, so that the pass meets them in the mapping, the
// fourth and the ninth deleted, and two more appended afterwards, which the mapping lacks.
class ShownPass : public StorageTest {
  protected:
    void SetUp() override {
        std::vector<Row> rows;
        for (int i = 1; i <= 12; ++i)
            rows.push_back({"20240101", std::to_string(i), "nota"});
        makeMovements("MOV", rows);
        DBCLOSE();
        DBOPEN(false, "MOV");
        for (const std::uint32_t recno : {4U, 9U}) {
            currentArea().goTo(recno);
            DBDEL();
        }
        appendRow({"20240102", "13", "nuova"});
        appendRow({"20240102", "14", "nuova"});
        currentArea().commit();
    }
    // The records each part met, part by part.
    static std::vector<std::vector<std::uint32_t>> visited(unsigned parts) {
        std::vector<std::vector<std::uint32_t>> seen(parts);
        currentArea().forEachShownInParts(parts, [&](unsigned part, const RecordView& record) {
            seen[part].push_back(record.recno());
        });
        return seen;
    }
};

TEST_F(ShownPass, PartsMeetEveryShownRecordOnceInRecordOrder) {
    std::vector<std::uint32_t> whole;
    currentArea().forEachShown([&](const RecordView& record) { whole.push_back(record.recno()); });
    EXPECT_EQ(whole, std::vector<std::uint32_t>({1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 14}));
    for (const unsigned parts : {1U, 2U, 3U, 5U}) {
        std::vector<std::uint32_t> joined;
        for (const std::vector<std::uint32_t>& part : visited(parts))
            joined.insert(joined.end(), part.begin(), part.end());
        EXPECT_EQ(joined, whole) << parts << " parts";
    }
    // The appended records, outside the mapping, go to the last part after the others.
    const auto three = visited(3);
    EXPECT_EQ(three[2], std::vector<std::uint32_t>({10, 11, 12, 13, 14}));
    EXPECT_EQ(currentArea().recno(), 14u);  // the pass leaves the pointer alone
}

TEST_F(ShownPass, AFailingPartStopsThePassWithItsError) {
    const auto failOn = [](std::uint32_t bad) {
        currentArea().forEachShownInParts(3, [&](unsigned, const RecordView& record) {
            if (record.recno() == bad) throw std::runtime_error(std::to_string(bad));
        });
    };
    for (const std::uint32_t bad : {2U, 11U, 14U}) {
        try {
            failOn(bad);
            ADD_FAILURE() << "no error for record " << bad;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), std::to_string(bad));
        }
    }
}

}  // namespace
}  // namespace zup::storage_testing
