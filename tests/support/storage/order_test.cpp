#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>

#include "storage_fixture.h"
#include "support/storage/errors.h"
#include "support/text.h"
#include "testing/small_parts.h"

namespace zup::storage_testing {
namespace {

using namespace support;

class Orders : public StorageTest {
  protected:
    void SetUp() override {
        makeMovements("MOV", {{"20240105", "1", "e"},
                              {"20240101", "2", "a"},
                              {"20240105", "3", "f"},
                              {"20240103", "4", "c"},
                              {"20240101", "5", "b"}});
    }
    void buildDateIndex() {
        ORDCONDSET({"!DELETED()", {}, false});
        ORDBUILD("MOV", "", "FIELD -> data");
    }
};

TEST_F(Orders, EqualKeysKeepRecordOrderAndTheOrderFollowsChanges) {
    buildDateIndex();
    WorkArea& a = currentArea();
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({2, 5, 4, 1, 3}));
    appendRow({"20240101", "6", "g"});  // same date as 2 and 5: after them
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({2, 5, 6, 4, 1, 3}));
    a.goTo(1);
    a.setText("DATA", "20231231");
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({1, 2, 5, 6, 4, 3}));
    a.goTo(5);
    a.setDeleted(true);  // the stored condition keeps it out
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({1, 2, 6, 4, 3}));
    EXPECT_EQ(a.keyCount(), 5u);
    setDeletedHidden(false);
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({1, 2, 6, 4, 3}));
    a.goTo(5);
    a.setDeleted(false);
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({1, 2, 5, 6, 4, 3}));
}

// Sorted at the build or when first walked, the order reads the same: ends, walk and the
// changes made after the build.
TEST_F(Orders, AnOrderSortedAtTheBuildReadsAsOneSortedWhenWalked) {
    WorkArea& a = currentArea();
    a.goTo(4);
    a.setDeleted(true);
    a.commit();
    for (const bool atOnce : {false, true}) {
        ORDCONDSET({"!DELETED()", {}, false, atOnce});
        ORDBUILD("MOV", "", "FIELD -> data");
        EXPECT_EQ(a.recno(), 2u) << atOnce;
        a.goBottom();
        EXPECT_EQ(a.recno(), 3u) << atOnce;
        EXPECT_EQ(walk(), std::vector<std::uint32_t>({2, 5, 1, 3})) << atOnce;
        a.goTo(3);
        a.setText("DATA", "20231231");
        EXPECT_EQ(walk(), std::vector<std::uint32_t>({3, 2, 5, 1})) << atOnce;
        a.goTo(3);
        a.setText("DATA", "20240105");
        a.commit();
    }
}

// An order nothing has walked yet is not sorted: its first and last records come from a pass
// over the keys, and must be those the sorted order gives, deleted records hidden or not, kept
// out by the condition or not, after changes made while it waited.
TEST_F(Orders, TheEndsOfAnOrderNotYetWalkedAreThoseOfTheSortedOrder) {
    struct Case {
        const char* condition;
        bool hidden;
    };
    for (const Case c :
         {Case{"!DELETED()", true}, Case{"!DELETED()", false}, Case{"", true}, Case{"", false}}) {
        SCOPED_TRACE(std::string(c.condition) + (c.hidden ? " hidden" : " shown"));
        setDeletedHidden(c.hidden);
        WorkArea& a = currentArea();
        for (const std::uint32_t r : {2u, 3u}) {  // first of the lowest, last of the highest
            a.goTo(r);
            a.setDeleted(true);
        }
        const auto ends = [&] {
            std::vector<std::uint32_t> seen;
            a.goTop();
            seen.push_back(a.eof() ? 0 : a.recno());
            a.goBottom();
            seen.push_back(a.eof() ? 0 : a.recno());
            return seen;
        };
        for (int changes = 0; changes < 2; ++changes) {
            ORDCONDSET({c.condition, {}, false});
            ORDBUILD("W", "", "DATA");
            if (changes == 1) {  // the order waits through them
                appendRow({"20231231", "6", "z"});
                a.goTo(4);
                a.setText("DATA", "20240201");
            }
            const std::vector<std::uint32_t> waiting = ends();
            EXPECT_GT(a.keyCount(), 0u);  // reading the entries fills the order
            EXPECT_EQ(ends(), waiting) << changes;
        }
        DBCLOSE();
        SetUp();  // the table as it was for the next case
    }
    setDeletedHidden(true);
}

// A table big enough for the pass over the keys to be cut into parts: equal lowest and highest
// keys in different parts still give the first and the last record a sorted walk gives.
TEST_F(Orders, TheEndsOfABigOrderNotYetWalkedAreThoseOfTheSortedOrder) {
    DBCLOSE();
    const std::string small = readBytes(path("MOV.DBF"));
    const std::size_t header = static_cast<std::uint8_t>(small[8]) |
                               static_cast<std::size_t>(static_cast<std::uint8_t>(small[9])) << 8;
    const std::size_t length = static_cast<std::uint8_t>(small[10]);
    constexpr std::uint32_t kCount = 150'000;
    std::string big = small.substr(0, header);
    for (std::uint32_t r = 0; r < kCount; ++r)
        big += small.substr(header, length);
    big += '\x1a';
    for (int b = 0; b < 4; ++b)
        big[4 + static_cast<std::size_t>(b)] = static_cast<char>(kCount >> (8 * b));
    const auto set = [&](std::uint32_t recno, std::size_t offset, std::string_view bytes) {
        big.replace(header + (recno - 1) * length + offset, bytes.size(), bytes);
    };
    for (const std::uint32_t r : {10u, 140'000u})
        set(r, 1, "20231231");
    for (const std::uint32_t r : {20u, 149'990u, 149'995u})
        set(r, 1, "20241231");
    set(149'995, 0, "*");
    writeBytes(path("BIG.DBF"), big);
    for (const bool hide : {true, false}) {
        setDeletedHidden(hide);
        DBOPEN(false, "BIG", "", false, false);
        WorkArea& a = currentArea();
        ORDBUILD("BIG", "", "DATA");
        EXPECT_EQ(a.recno(), 10u) << hide;
        a.goBottom();
        EXPECT_EQ(a.recno(), hide ? 149'990u : 149'995u) << hide;
        EXPECT_GT(a.keyCount(), 0u);  // filled now
        a.goBottom();
        EXPECT_EQ(a.recno(), hide ? 149'990u : 149'995u) << hide;
        DBCLOSE();
    }
    setDeletedHidden(true);
}

TEST_F(Orders, ScopeLimitsMovesKeyCountAndRows) {
    buildDateIndex();
    WorkArea& a = currentArea();
    a.setScope("20240102", "20240105");
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({4, 1, 3}));
    EXPECT_EQ(a.keyCount(), 3u);
    EXPECT_EQ(a.recnoAtRow(0), 4u);
    EXPECT_EQ(a.recnoAtRow(2), 3u);
    a.goBottom();
    EXPECT_EQ(a.recno(), 3u);
    a.goTop();
    a.skip(-1);
    EXPECT_TRUE(a.bof());
    EXPECT_EQ(a.recno(), 4u);
    appendRow({"20240104", "7", "d"});
    EXPECT_EQ(a.keyCount(), 4u);
    EXPECT_EQ(a.recnoAtRow(1), 6u);
    a.setScope(std::nullopt, "20240101");
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({2, 5}));
    a.setScope("2024010", std::nullopt);  // a shorter value is a prefix
    EXPECT_EQ(a.keyCount(), 6u);
    a.setScope(std::nullopt, std::nullopt);
    EXPECT_EQ(a.keyCount(), 6u);
}

TEST_F(Orders, KeysOfEveryKind) {
    WorkArea& a = currentArea();
    struct Case {
        const char* key;
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {
        {"IMPORTO", {2, 1, 3, 4, 5}},
        {"NOTE", {2, 5, 4, 1, 3}},
        {"RECNO()", {1, 2, 3, 4, 5}},
        {".T.", {1, 2, 3, 4, 5}},
    };
    a.goTo(2);
    a.setText("IMPORTO", "    -10.00");
    for (const Case& c : cases) {
        ORDBUILD("K", c.key, c.key);
        EXPECT_EQ(walk(), c.expected) << c.key;
    }
    EXPECT_EQ(a.orderCount(), 4);  // one index file holds all four
    EXPECT_EQ(ORDLIST().size(), 4u);
    // No expression language: an unknown key is an unknown error (full text, program ends).
    port.answer(false);
    EXPECT_THROW(ORDBUILD("K", "X", "UPPER(NOTE)"), AbortSignal);
    EXPECT_EQ(exitCodes, std::vector<int>{1});
}

// Every way the build sorts (dates over a few years, wide-ranging numbers, long texts) gives what
// a plain stable sort of the field values gives.
TEST_F(Orders, AppendsWhileTheOrdersWaitGoInAsOneAtATimeWould) {
    buildDateIndex();
    WorkArea& a = currentArea();
    // Another order on the same table, unique: the first record of each note stays.
    ORDBUILD("NOTE", "NOTE", "NOTE", true);
    a.setOrder(1);
    const auto appendAll = [&](bool held) {
        if (held) a.holdOrders();
        std::mt19937 random(7);
        for (int i = 0; i < 200; ++i) {
            const Date day = *Date::fromYmd(2024, 1, 1) + static_cast<int>(random() % 8);
            appendRow({day.toStorage(), std::to_string(i), std::string(1, 'a' + random() % 5)});
        }
        // A record changed after its append still goes in with its last key.
        a.setText("DATA", "20231201");
        if (held) a.releaseOrders();
    };
    appendAll(false);
    const std::vector<std::uint32_t> oneAtATime = walk();
    a.setOrder(2);
    const std::vector<std::uint32_t> uniqueOneAtATime = walk();
    DBCLOSE();
    makeMovements("MOV", {{"20240105", "1", "e"},
                          {"20240101", "2", "a"},
                          {"20240105", "3", "f"},
                          {"20240103", "4", "c"},
                          {"20240101", "5", "b"}});
    buildDateIndex();
    ORDBUILD("NOTE", "NOTE", "NOTE", true);
    a.setOrder(1);
    appendAll(true);
    EXPECT_EQ(walk(), oneAtATime);
    EXPECT_EQ(a.walkPosition(205), std::optional<std::size_t>(0));
    a.setOrder(2);
    EXPECT_EQ(walk(), uniqueOneAtATime);
}

TEST_F(Orders, DroppedAppendsLeaveTableFileAndOrderAsTheyWere) {
    buildDateIndex();
    WorkArea& a = currentArea();
    const std::string path = a.tablePath();
    const auto bytes = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes();
    const std::vector<std::uint32_t> order = walk();
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "orders held" : "orders following");
        if (held) a.holdOrders();
        for (int i = 0; i < 3; ++i) {
            a.appendBlank();
            a.setText("DATA", "20231231");
        }
        a.dropAppended();
        EXPECT_EQ(a.lastRec(), 5u);
        EXPECT_EQ(walk(), order);
        EXPECT_EQ(bytes(), before);
    }
    // The next commit counts only what comes after.
    appendRow({"20240102", "6", "z"});
    a.commit();
    EXPECT_EQ(a.lastRec(), 6u);
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({2, 5, 6, 4, 1, 3}));
}

TEST_F(Orders, LargeBuildsAgreeWithAStableSort) {
    WorkArea& a = currentArea();
    std::mt19937 random(3);
    for (int i = 0; i < 3000; ++i) {
        const Date day = *Date::fromYmd(2020, 1, 1) + static_cast<int>(random() % 2000);
        const long cents = static_cast<long>(random() % 2000000000) - 1000000000;
        appendRow({day.toStorage(), Amount::fromCents(cents / 1000).toPlainText(),
                   std::string(1, static_cast<char>('a' + random() % 3)) +
                       std::to_string(random() % 50)});
    }
    for (const char* field : {"DATA", "IMPORTO", "NOTE"}) {
        std::vector<std::pair<std::string, std::uint32_t>> expected;
        for (std::uint32_t r = 1; r <= a.lastRec(); ++r) {
            a.goTo(r);
            std::string key(a.record().text(field));
            if (std::string(field) == "IMPORTO") {
                char sortable[32];
                std::snprintf(
                    sortable, sizeof sortable, "%020lld",
                    static_cast<long long>(a.record().amount(field).cents()) + 100000000000LL);
                key = sortable;
            }
            expected.emplace_back(key, r);
        }
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        std::vector<std::uint32_t> order;
        for (const auto& e : expected)
            order.push_back(e.second);
        ORDBUILD("BIG", field, field);
        EXPECT_EQ(walk(), order) << field;
    }
}

// A mapped table is read in parts side by side; the parts' keys close up in record order, the
// deleted records the condition leaves out making gaps of different sizes in each part.
TEST_F(Orders, ABuildInPartsAgreesWithAStableSortOfTheLiveRecords) {
    WorkArea& a = currentArea();
    std::mt19937 random(5);
    for (int i = 0; i < 3000; ++i) {
        const Date day = *Date::fromYmd(2020, 1, 1) + static_cast<int>(random() % 400);
        appendRow({day.toStorage(), std::to_string(random() % 1000), "n"});
    }
    for (std::uint32_t r = 1; r <= a.lastRec(); ++r) {
        a.goTo(r);
        if (r < 200 || random() % 5 == 0) DBDEL();
    }
    a.commit();
    DBCLOSE();
    DBOPEN(false, "MOV");
    const zup::testing::SmallParts parts;
    WorkArea& reopened = currentArea();
    ASSERT_GT(reopened.passParts(), 1U);
    for (const char* field : {"DATA", "IMPORTO"}) {
        std::vector<std::pair<std::string, std::uint32_t>> expected;
        for (std::uint32_t r = 1; r <= reopened.lastRec(); ++r) {
            reopened.goTo(r);
            if (reopened.deleted()) continue;
            const std::string text(reopened.record().text(field));
            expected.emplace_back(std::string(field) == "DATA" ? text : trimmed(text), r);
        }
        std::stable_sort(expected.begin(), expected.end(), [&](const auto& x, const auto& y) {
            if (x.first.size() != y.first.size()) return x.first.size() < y.first.size();
            return x.first < y.first;
        });
        std::vector<std::uint32_t> order;
        for (const auto& e : expected)
            order.push_back(e.second);
        ORDCONDSET({"!DELETED()", {}, false});
        ORDBUILD("MOV", field, field);
        EXPECT_EQ(walk(), order) << field;
    }
}

TEST_F(Orders, UniqueOrderKeepsTheFirstRecordOfEachKey) {
    ORDCONDSET({"!DELETED()", {}, false});
    ORDBUILD("U", "", "DATA", true);
    WorkArea& a = currentArea();
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({2, 4, 1}));
    a.goTo(2);
    a.setDeleted(true);  // record 5 has the same date and takes its place
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({5, 4, 1}));
}

TEST_F(Orders, BuildPredicateAndFromCurrentOrder) {
    buildDateIndex();
    WorkArea& a = currentArea();
    a.setScope("20240101", "20240103");
    ORDCONDSET({"", [](const RecordView& r) { return r.text("NOTE")[0] != 'c'; }, true});
    ORDBUILD("SUB", "", "NOTE");
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({2, 5}));
    // The predicate is asked while building only; later records enter by the stored condition.
    appendRow({"20240109", "8", "c"});
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({2, 5, 6}));
}

TEST_F(Orders, IndexFileNamesListsAndLifetime) {
    fs::create_directories(dir() / "MIO.CONTO");
    buildDateIndex();
    ORDBUILD("MIO.CONTO/casa", "", "NOTE");
    EXPECT_TRUE(fs::exists(dir() / "MIO.CONTO" / "CASA.NTX"));
    const std::vector<std::string> all = ORDLIST();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], path("MOV.NTX"));
    EXPECT_EQ(all[1], path("MIO.CONTO/CASA.NTX"));
    EXPECT_EQ(ORDLIST("mov"), std::vector<std::string>{path("MIO.CONTO/CASA.NTX")});
    WorkArea& a = currentArea();
    EXPECT_EQ(a.orderNumber("casa"), 2);
    a.setOrder(1);
    EXPECT_EQ(a.orderName(1), "MOV");
    a.closeIndexFiles();
    EXPECT_EQ(a.orderCount(), 0);
    EXPECT_EQ(ORDLIST(std::vector<std::string>{"MOV", "MIO.CONTO/CASA"}),
              std::vector<std::string>{});
    EXPECT_EQ(a.controllingOrder(), 1);
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({2, 5, 4, 1, 3}));
    DBCLOSE();
    EXPECT_FALSE(fs::exists(dir() / "MOV.NTX"));
    EXPECT_FALSE(fs::exists(dir() / "MIO.CONTO" / "CASA.NTX"));
}

TEST_F(Orders, IndexFileReadBackIsCheckedAgainstTheTable) {
    buildDateIndex();
    WorkArea& a = currentArea();
    a.closeIndexFiles();
    fs::copy_file(path("MOV.NTX"), path("COPY.NTX"));
    ORDADD("COPY");  // not ours from this run: read from disk and checked
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({2, 5, 4, 1, 3}));
    a.closeIndexFiles();
    const std::string good = readBytes(path("COPY.NTX"));
    std::string damaged = good;
    damaged[damaged.size() - 5] ^= 1;
    for (const std::string& bytes : {good.substr(0, 30), damaged, std::string("garbage")}) {
        writeBytes(path("BAD.NTX"), bytes);
        port.clear();
        EXPECT_THROW(ORDADD("BAD"), AbortSignal);
        EXPECT_EQ(port.messages(), std::vector<std::string>{corruptMessage(path("BAD.NTX"))});
    }
    // A table that changed since the file was written: the file is stale, not trusted.
    appendRow({"20240110", "9", "z"});
    EXPECT_THROW(ORDADD("COPY"), AbortSignal);
}

// The date index follows from the table alone: its file keeps no entries, so it does not grow
// with the table, and reading it builds the order from the table as it is now.
TEST_F(Orders, AnOrderOfTheTableAloneIsBuiltAgainWhenItsFileIsRead) {
    buildDateIndex();
    WorkArea& a = currentArea();
    const auto small = fs::file_size(path("MOV.NTX"));
    for (int i = 0; i < 1000; ++i)
        appendRow({"20240120", "1", "x"});
    a.closeIndexFiles();
    buildDateIndex();
    EXPECT_EQ(fs::file_size(path("MOV.NTX")), small);
    a.closeIndexFiles();
    fs::copy_file(path("MOV.NTX"), path("COPY.NTX"));
    a.goTo(3);
    a.setText("DATA", "20231231");  // the same count of records, another order
    a.commit();
    ORDADD("COPY");
    EXPECT_EQ(walk().front(), 3u);
    EXPECT_EQ(walk().size(), 1005u);
}

TEST_F(Orders, PackRebuildsTheOpenOrders) {
    buildDateIndex();
    WorkArea& a = currentArea();
    a.goTo(2);
    a.setDeleted(true);
    a.pack();
    EXPECT_EQ(a.lastRec(), 4u);
    std::vector<std::string> notes;
    for (a.goTop(); !a.eof(); a.skip(1))
        notes.push_back(std::string(a.record().text("NOTE").substr(0, 1)));
    EXPECT_EQ(notes, std::vector<std::string>({"b", "c", "e", "f"}));
}

}  // namespace
}  // namespace zup::storage_testing
