#include "support/storage/dbf_table.h"

#include "storage_fixture.h"
#include "support/clock.h"
#include "support/storage/errors.h"

namespace zup::storage_testing {
namespace {

using namespace support;
using storage::Table;

class DbfTable : public StorageTest {};

std::uint32_t u32At(const std::string& b, std::size_t at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
           static_cast<std::uint8_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

TEST_F(DbfTable, CreatedTableHasTheDbaseLayout) {
    setTodayForTesting(Date::fromYmd(2024, 3, 5));
    makeMovements("MOV", {{"20240301", "-12.50", "Affitto"}});
    DBCLOSE();
    setTodayForTesting(std::nullopt);
    const std::string b = readBytes(path("MOV.DBF"));
    ASSERT_EQ(b.size(), 32u + 6 * 32 + 1 + 104 + 1);
    EXPECT_EQ(b[0], 0x03);
    EXPECT_EQ(b.substr(1, 3), std::string({124, 3, 5}));
    EXPECT_EQ(u32At(b, 4), 1u);
    EXPECT_EQ(static_cast<std::uint8_t>(b[8]) | static_cast<std::uint8_t>(b[9]) << 8, 225);
    EXPECT_EQ(static_cast<std::uint8_t>(b[10]) | static_cast<std::uint8_t>(b[11]) << 8, 104);
    EXPECT_EQ(b[29], 0x03);
    EXPECT_EQ(b.substr(32, 5), std::string("DATA\0", 5));
    EXPECT_EQ(b[32 + 11], 'D');
    EXPECT_EQ(b[64 + 11], 'N');
    EXPECT_EQ(b[64 + 16], 10);
    EXPECT_EQ(b[64 + 17], 2);
    EXPECT_EQ(b[224], 0x0D);
    EXPECT_EQ(b.substr(225, 19), " 20240301    -12.50");
    EXPECT_EQ(b.back(), 0x1A);
}

TEST_F(DbfTable, FieldValuesRoundTrip) {
    DBGEN("VAL", {{"T", 'C', 5, 0},
                  {"N", 'N', 10, 2},
                  {"I", 'N', 4, 0},
                  {"D", 'D', 8, 0},
                  {"L", 'L', 1, 0}});
    DBOPEN(false, "VAL");
    WorkArea& a = currentArea();
    a.appendBlank();
    a.setText("T", "abcdefgh");
    a.setAmount("N", Amount::fromCents(-99999999));
    a.setAmount("I", Amount::fromCents(-12350));
    a.setDate("D", *Date::fromYmd(2024, 2, 29));
    a.setLogical("L", true);
    a.appendBlank();
    a.goTo(1);
    EXPECT_EQ(a.record().text("T"), "abcde");
    EXPECT_EQ(a.record().amount("N"), Amount::fromCents(-99999999));
    EXPECT_EQ(a.record().text("I"), "-124");  // 123.50 rounded half away from zero
    EXPECT_EQ(a.record().date("D"), *Date::fromYmd(2024, 2, 29));
    EXPECT_TRUE(a.record().logical("L"));
    a.goTo(2);
    EXPECT_TRUE(a.record().date("D").isEmpty());
    EXPECT_EQ(a.record().amount("N"), Amount());
    EXPECT_FALSE(a.record().logical("L"));
    // Too wide for the field: refused, nothing written.
    EXPECT_THROW(a.setAmount("I", Amount::fromCents(12345600)), DbError);
    EXPECT_EQ(a.record().text("I"), "    ");
}

TEST_F(DbfTable, NavigationHidesDeletedRecordsWhileTheSettingIsOn) {
    makeMovements("MOV", {{"20240101", "1", "a"}, {"20240102", "2", "b"}, {"20240103", "3", "c"}});
    WorkArea& a = currentArea();
    a.goTo(1);
    a.setDeleted(true);
    a.goTo(3);
    a.setDeleted(true);
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({2}));
    a.goBottom();
    EXPECT_EQ(a.recno(), 2u);
    a.skip(-1);
    EXPECT_TRUE(a.bof());
    EXPECT_EQ(a.recno(), 2u);
    a.skip(1);
    EXPECT_TRUE(a.eof());
    EXPECT_EQ(a.recno(), 4u);
    EXPECT_EQ(a.record().text("NOTE"), std::string(40, ' '));
    a.goTo(1);  // a direct jump still reaches a deleted record
    EXPECT_TRUE(a.deleted());
    setDeletedHidden(false);
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({1, 2, 3}));
    setDeletedHidden(true);
    a.goTo(2);
    a.setDeleted(true);
    a.goTop();
    EXPECT_TRUE(a.eof());
    EXPECT_TRUE(a.bof());
}

TEST_F(DbfTable, PackRemovesDeletedRecordsAndKeepsTheRest) {
    makeMovements("MOV", {{"20240101", "1", "a"}, {"20240102", "2", "b"}, {"20240103", "3", "c"}});
    WorkArea& a = currentArea();
    a.goTo(2);
    a.setDeleted(true);
    a.pack();
    EXPECT_EQ(a.lastRec(), 2u);
    EXPECT_EQ(a.record().text("NOTE").substr(0, 1), "a");
    a.skip(1);
    EXPECT_EQ(a.record().text("NOTE").substr(0, 1), "c");
    DBCLOSE();
    const std::string b = readBytes(path("MOV.DBF"));
    EXPECT_EQ(u32At(b, 4), 2u);
    EXPECT_EQ(b.size(), 225u + 2 * 104 + 1);
    EXPECT_FALSE(fs::exists(dir() / "\x7fMOV.DBF"));
}

// Another handle sees an appended record only once it is whole and counted, at the commit; until
// then no other handle can append in its place.
TEST_F(DbfTable, AnAppendIsCountedAtItsCommitAndKeepsOtherAppendersOffItsPlace) {
    makeMovements("MOV", {{"20240101", "1", "a"}});
    DBCLOSE();
    auto writer = Table::open(path("MOV.DBF"), {true, false});
    auto other = Table::open(path("MOV.DBF"), {true, false});
    const std::uint32_t recno = writer->append();
    ASSERT_EQ(recno, 2u);
    writer->writeField(recno, writer->fieldIndex("NOTE"), "nuovo");
    EXPECT_EQ(writer->recordCount(), 2u);
    EXPECT_EQ(other->recordCount(), 1u);
    try {
        other->append();
        ADD_FAILURE() << "appended beside an uncommitted append";
    } catch (const DbError& e) {
        EXPECT_EQ(e.info().genCode, kGenAppendLock);
    }
    writer->commit();
    ASSERT_EQ(other->recordCount(), 2u);
    EXPECT_EQ(RecordView(other->fields(), other->record(2), 2, other->path()).text("NOTE"),
              "nuovo" + std::string(35, ' '));
    EXPECT_EQ(other->append(), 3u);
}

TEST_F(DbfTable, FileNamesAreUpperCasedAndGetTheirExtension) {
    DBGEN("conto", movementFields());
    EXPECT_TRUE(fs::exists(dir() / "CONTO.DBF"));
    DBOPEN(true, "conto.dbf", "", false, false);
    EXPECT_EQ(currentArea().alias(), "CONTO");
    EXPECT_EQ(diskFileName("/a/b.c/net.", ".DBF"), "/a/b.c/NET");
    EXPECT_EQ(diskFileName("/a/b.c/casa", ".NTX"), "/a/b.c/CASA.NTX");
    setUpperCaseFileNames(false);
    EXPECT_EQ(diskFileName("dir/casa", ".NTX"), "dir/casa.NTX");
}

// A damaged header or a record count the file cannot hold: reported as corruption, never read.
TEST_F(DbfTable, DamagedTablesAreReportedAsCorrupt) {
    makeMovements("GOOD", {{"20240101", "1", "a"}, {"20240102", "2", "b"}});
    DBCLOSE();
    const std::string good = readBytes(path("GOOD.DBF"));
    auto patched = [&](std::size_t at, std::string bytes) {
        std::string b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"short header", good.substr(0, 20)},
        {"unknown version", patched(0, "\x07")},
        {"record count beyond the file", patched(4, std::string("\x03\0\0\0", 4))},
        {"huge record count", patched(4, "\xff\xff\xff\x7f")},
        {"descriptors past the header", patched(8, std::string("\x60\0", 2))},
        {"header longer than the file", patched(8, "\xff\xff")},
        {"record length does not match", patched(10, std::string("\x67\0", 2))},
        {"no terminator", patched(224, " ")},
        {"bad field type", patched(32 + 11, "X")},
        {"date of width 7", patched(32 + 16, "\x07")},
        {"truncated records", good.substr(0, 225 + 104 + 50)},
    };
    for (const Case& c : cases) {
        writeBytes(path("BAD.DBF"), c.bytes);
        port.clear();
        EXPECT_THROW(DBOPEN(false, "BAD"), AbortSignal) << c.name;
        EXPECT_EQ(port.messages(), std::vector<std::string>{corruptMessage(path("BAD.DBF"))})
            << c.name;
        EXPECT_EQ(readBytes(path("BAD.DBF")), c.bytes) << c.name << ": nothing may be written";
        EXPECT_FALSE(currentArea().used()) << c.name;
    }
}

// The open refuses a garbled table; a shared one can still be garbled by another program after
// the open, and then the value read is corruption.
TEST_F(DbfTable, GarbledValuesAreCorruptionWhenRead) {
    makeMovements("MOV", {{"20240101", "1", "a"}});
    DBCLOSE();
    DBOPEN(false, "MOV", "", true, true);
    std::string b = readBytes(path("MOV.DBF"));
    b.replace(225 + 9, 10, "12x4567890");
    b.replace(225 + 19, 8, "2024AB01");
    writeBytes(path("MOV.DBF"), b);
    currentArea().goTop();
    EXPECT_THROW(currentArea().record().amount("IMPORTO"), DbError);
    EXPECT_THROW(currentArea().record().date("VALUTA"), DbError);
    EXPECT_EQ(currentArea().record().date("DATA"), *Date::fromYmd(2024, 1, 1));
}

TEST_F(DbfTable, ReadOnlyOpenRefusesWrites) {
    makeMovements("MOV", {{"20240101", "1", "a"}});
    DBCLOSE();
    DBOPEN(false, "MOV", "", true, true);
    EXPECT_THROW(currentArea().setText("NOTE", "x"), DbError);
    EXPECT_THROW(currentArea().appendBlank(), DbError);
}

}  // namespace
}  // namespace zup::storage_testing
