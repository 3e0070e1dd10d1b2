#include <stdexcept>

#include "storage_fixture.h"

namespace zup::storage_testing {
namespace {

using namespace support;

// Forty movements on scattered days, read back from the file so that the walk meets them in the
// mapping, every seventh deleted, in the order of their dates (deleted ones among the keys).
class WalkedPass : public StorageTest {
  protected:
    void SetUp() override {
        std::vector<Row> rows;
        for (int i = 1; i <= 40; ++i) {
            const int day = (i * 11) % 28 + 1;
            rows.push_back({"202403" + std::string(day < 10 ? "0" : "") + std::to_string(day),
                            std::to_string(i), "nota"});
        }
        makeMovements("MOV", rows);
        DBCLOSE();
        DBOPEN(false, "MOV");
        for (std::uint32_t recno = 7; recno <= 40; recno += 7) {
            currentArea().goTo(recno);
            DBDEL();
        }
        currentArea().commit();
        ORDBUILD("MOV", "", "FIELD -> data");
    }
    // The records the walk visits in rows [first, end), part by part joined in part order.
    static std::vector<std::uint32_t> visited(std::size_t first, std::size_t end, unsigned parts) {
        std::vector<std::vector<std::uint32_t>> seen(parts);
        currentArea().forEachWalkedInParts(
            first, end, parts,
            [&](unsigned part, const RecordView& record) { seen[part].push_back(record.recno()); });
        std::vector<std::uint32_t> joined;
        for (const auto& part : seen)
            joined.insert(joined.end(), part.begin(), part.end());
        return joined;
    }
    // The whole walk made a window of `window` rows at a time.
    static std::vector<std::uint32_t> inWindows(std::size_t window, unsigned parts) {
        std::vector<std::uint32_t> joined;
        for (std::size_t first = 0; first < currentArea().keyCount(); first += window) {
            const auto part =
                visited(first, std::min(currentArea().keyCount(), first + window), parts);
            joined.insert(joined.end(), part.begin(), part.end());
        }
        return joined;
    }
};

TEST_F(WalkedPass, PartsAndWindowsMeetWhatTheWalkMeets) {
    WorkArea& a = currentArea();
    struct Case {
        bool hideDeleted;
        std::optional<std::string> top, bottom;
    };
    for (const Case& c : {Case{true, {}, {}}, Case{false, {}, {}},
                          Case{true, "20240305", "20240320"}, Case{false, "20240310", {}}}) {
        setDeletedHidden(c.hideDeleted);
        a.setScope(c.top, c.bottom);
        const std::vector<std::uint32_t> whole = walk();
        ASSERT_GT(whole.size(), 5u);
        a.goTo(3);
        for (const unsigned parts : {1U, 2U, 3U, 5U})
            for (const std::size_t window : {std::size_t{1000}, std::size_t{7}, std::size_t{1}})
                EXPECT_EQ(inWindows(window, parts), whole)
                    << parts << " parts, windows of " << window << ", hidden " << c.hideDeleted
                    << ", from " << c.top.value_or("-");
        EXPECT_EQ(a.recno(), 3u);  // the walk leaves the pointer alone
    }
    setDeletedHidden(true);
}

TEST_F(WalkedPass, RecordsAddedSinceTheMappingAreWalkedOnOneThread) {
    WorkArea& a = currentArea();
    EXPECT_GT(a.walkParts(), 0u);
    appendRow({"20240301", "41", "nuova"});
    appendRow({"20240331", "42", "nuova"});
    a.commit();
    EXPECT_EQ(a.walkParts(), 1u);
    std::vector<std::vector<std::uint32_t>> seen(3);
    a.forEachWalkedInParts(0, a.keyCount(), 3, [&](unsigned part, const RecordView& record) {
        seen[part].push_back(record.recno());
    });
    EXPECT_EQ(seen[0], walk());
    EXPECT_TRUE(seen[1].empty() && seen[2].empty());
}

TEST_F(WalkedPass, AFailingPartStopsTheWalkWithItsError) {
    const std::vector<std::uint32_t> whole = walk();
    for (const std::uint32_t bad : {whole.front(), whole[whole.size() / 2], whole.back()}) {
        try {
            currentArea().forEachWalkedInParts(
                0, currentArea().keyCount(), 3, [&](unsigned, const RecordView& record) {
                    if (record.recno() == bad) throw std::runtime_error(std::to_string(bad));
                });
            ADD_FAILURE() << "no error for record " << bad;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), std::to_string(bad));
        }
    }
}

}  // namespace
}  // namespace zup::storage_testing
