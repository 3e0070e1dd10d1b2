#include <algorithm>
#include <climits>
#include <optional>
#include <random>
#include <string>

#include "faulty_file_layer.h"
#include "storage_fixture.h"
#include "support/storage/area_checks.h"
#include "support/storage/record_check.h"

namespace zup::storage_testing {
namespace {

using namespace support;

// GOOD.DBF: header 225 bytes, records of 104 bytes: flag 0, DATA 1, IMPORTO 9, VALUTA 19,
// CAUSALE 27, ASSEGNO 52, NOTE 64; two records and the end mark at 433.
constexpr std::size_t kHeader = 225;
constexpr std::size_t kRecord = 104;
constexpr std::size_t kEnd = kHeader + 2 * kRecord;

std::size_t at(int recno, std::size_t offset) {
    return kHeader + static_cast<std::size_t>(recno - 1) * kRecord + offset;
}

struct Damage {
    const char* name;
    std::string bytes;
};

class TableCheck : public StorageTest {
  protected:
    TableCheck() {
        makeMovements("GOOD", {{"20240101", "1.00", "primo"}, {"20240229", "-2.50", "secondo"}});
        DBCLOSE();
        good = readBytes(path("GOOD.DBF"));
    }
    std::string patched(std::size_t offset, std::string_view bytes) const {
        std::string b = good;
        b.replace(offset, bytes.size(), bytes);
        return b;
    }
    std::string withCount(std::uint32_t count) const {
        std::string b = good;
        storage::putU32(&b[storage::kRecordCountOffset], count);
        return b;
    }

    // Opens BAD.DBF holding `bytes` exclusively: refused with the corruption message and left
    // as it was.
    void expectRefusedAtTheOpen(const std::string& bytes, const std::string& name) {
        writeBytes(path("BAD.DBF"), bytes);
        port.clear();
        EXPECT_THROW(DBOPEN(false, "BAD", "", false, false), AbortSignal) << name;
        EXPECT_EQ(port.messages(), std::vector<std::string>{corruptMessage(path("BAD.DBF"))})
            << name;
        EXPECT_FALSE(currentArea().used()) << name;
        EXPECT_EQ(readBytes(path("BAD.DBF")), bytes) << name << ": nothing may be written";
    }
    // BAD.DBF holding `bytes` opens, and the record check refuses it, naming it.
    void expectRecordsRefused(const std::string& bytes, const std::string& name) {
        writeBytes(path("BAD.DBF"), bytes);
        DBOPEN(false, "BAD", "", false, false);
        try {
            checkRecords(currentArea());
            ADD_FAILURE() << name << ": accepted";
        } catch (const DbError& e) {
            EXPECT_EQ(e.info().genCode, kGenCorruption) << name;
            EXPECT_EQ(e.info().fileName, path("BAD.DBF")) << name;
        }
        DBCLOSE();
        EXPECT_EQ(readBytes(path("BAD.DBF")), bytes) << name << ": nothing may be written";
    }

    // Damage the header's own checks let through: a header length that shifts every record, and
    // more bytes past the counted records than a cut-short append leaves.
    std::vector<Damage> damagedStructures() const {
        const std::string fourRecords =
            good.substr(0, kEnd) + good.substr(kHeader, 2 * kRecord) + "\x1a";
        return {
            {"header length one byte long", patched(8, std::string("\xe2\0", 2))},
            {"count zero with records", withCount(0)},
            {"two records past the count, no append underway", fourRecords},
            {"a blank record and more past the count",
             good.substr(0, kEnd) + std::string(kRecord, ' ') + "\x1a\x1a"},
            {"garbage longer than a record after the end mark",
             good + std::string(kRecord + 1, 'x')},
        };
    }

    // Damage inside the records, that reading one field may or may not meet.
    std::vector<Damage> damagedRecords() const {
        return {
            {"deletion flag neither blank nor *", patched(at(2, 0), "#")},
            {"deletion flag NUL", patched(at(1, 0), std::string(1, '\0'))},
            {"letter in an amount", patched(at(1, 9), "    12x.50")},
            {"blanks inside an amount", patched(at(1, 9), "   1 2.50 ")},
            {"amount overflow stars", patched(at(2, 9), "**********")},
            {"sign alone", patched(at(2, 9), "         -")},
            {"two points", patched(at(2, 9), "    1.2.50")},
            {"sign after the digits", patched(at(2, 9), "      2.5-")},
            {"letter in a date", patched(at(1, 1), "2024AB01")},
            {"30 February", patched(at(2, 1), "20240230")},
            {"month 13", patched(at(1, 1), "20241301")},
            {"day 00", patched(at(1, 1), "20240100")},
            {"year 0000", patched(at(1, 1), "00000101")},
            {"all zeros date", patched(at(1, 1), "00000000")},
            {"blank inside a date", patched(at(1, 1), "2024 101")},
            {"date cut short", patched(at(2, 19), "2024    ")},
        };
    }

    std::string good;
};

TEST_F(TableCheck, DamagedStructuresAreRefusedAtTheOpen) {
    for (const Damage& d : damagedStructures())
        expectRefusedAtTheOpen(d.bytes, d.name);
}

TEST_F(TableCheck, DamagedRecordsAreRefused) {
    for (const Damage& d : damagedRecords())
        expectRecordsRefused(d.bytes, d.name);
}

// Without a mapping (a shared open, or a layer that cannot map) the records are read from the
// file: the same refusals.
TEST_F(TableCheck, DamagedRecordsAreRefusedWhenTheFileIsRead) {
    FaultyFileLayer unmapped(LONG_MAX, killNow);
    for (const Damage& d : damagedRecords())
        expectRecordsRefused(d.bytes, d.name);
}

// The pack reads every record to count the live ones, and refuses a damaged one before it
// writes the packed copy: here the first record is deleted, so a pack would rewrite the table.
TEST_F(TableCheck, APackRefusesADamagedTableBeforeRewritingIt) {
    for (const Damage& d : damagedRecords()) {
        std::string bytes = d.bytes;
        if (bytes[at(1, 0)] == ' ') bytes[at(1, 0)] = '*';
        writeBytes(path("BAD.DBF"), bytes);
        DBOPEN(false, "BAD", "", false, false);
        try {
            currentArea().pack();
            ADD_FAILURE() << d.name << ": packed";
        } catch (const DbError& e) {
            EXPECT_EQ(e.info().genCode, kGenCorruption) << d.name;
        }
        DBCLOSE();
        EXPECT_EQ(readBytes(path("BAD.DBF")), bytes) << d.name << ": nothing may be written";
        EXPECT_FALSE(fs::exists(dir() / (std::string("\x7f") + "BAD.DBF"))) << d.name;
    }
}

// Damage past the first read-ahead block of a table too big for one.
TEST_F(TableCheck, ALateDamagedRecordIsFoundInABigTable) {
    DBOPEN(false, "GOOD", "", false, false);
    WorkArea& a = currentArea();
    for (int i = 0; i < 3000; ++i) {
        a.appendBlank();
        a.setText("DATA", "20240301");
        a.setText("IMPORTO", "      1.00");
    }
    DBCLOSE();
    std::string big = readBytes(path("GOOD.DBF"));
    big.replace(at(2999, 1), 8, "20240399");
    expectRecordsRefused(big, "record 2999");
    FaultyFileLayer unmapped(LONG_MAX, killNow);
    expectRecordsRefused(big, "record 2999, read");
}

// A table big enough to be checked in parts, one per core: the live count is the whole
// table's, and of two damaged records in different parts the first is named, as one pass would.
TEST_F(TableCheck, ABigTableCheckedInPartsNamesItsFirstDamagedRecord) {
    DBOPEN(false, "GOOD", "", false, false);
    const storage::RecordCheck check(currentArea().fields(), "BIG.DBF");
    DBCLOSE();
    constexpr std::uint32_t kCount = 300'000;
    const std::string record = good.substr(at(1, 0), kRecord);
    std::string records;
    records.reserve(kCount * kRecord);
    for (std::uint32_t r = 0; r < kCount; ++r)
        records += record;
    for (std::size_t r = 7; r <= kCount; r += 1000)
        records[(r - 1) * kRecord] = '*';
    EXPECT_EQ(check.countLive(records), kCount - 300);
    records.replace((290'000 - 1) * kRecord + 1, 8, "20241399");
    records.replace((120'001 - 1) * kRecord + 19, 8, "2024013X");
    try {
        check.countLive(records);
        ADD_FAILURE() << "accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.info().description, "bad value in record 120001");
    }
}

// A shared open cannot tell bytes another process is appending from damage, so it leaves the
// end alone; its records are checked all the same.
TEST_F(TableCheck, ASharedOpenLeavesTheEndAlone) {
    writeBytes(path("TAIL.DBF"), good + std::string(3 * kRecord, 'x'));
    ASSERT_NO_THROW(DBOPEN(false, "TAIL", "", true, true));
    EXPECT_EQ(currentArea().lastRec(), 2u);
    EXPECT_NO_THROW(checkRecords(currentArea()));
    DBCLOSE();
    writeBytes(path("BAD.DBF"), patched(at(2, 1), "2024AB01"));
    DBOPEN(false, "BAD", "", true, true);
    EXPECT_THROW(checkRecords(currentArea()), DbError);
}

// What other writers and our own interrupted appends leave is a table, and opens.
TEST_F(TableCheck, TablesOtherWritersLeaveOpen) {
    std::string padded = good;  // one NUL after the terminator
    padded.insert(kHeader, 1, '\0');
    padded.replace(8, 2, std::string("\xe2\0", 2));
    std::string foxPro = good;  // Visual FoxPro's back link
    foxPro.insert(kHeader, storage::kBackLinkSize, '\0');
    foxPro[0] = 0x30;
    const std::uint32_t foxHeader = kHeader + storage::kBackLinkSize;
    foxPro.replace(
        8, 2, std::string{static_cast<char>(foxHeader & 0xFF), static_cast<char>(foxHeader >> 8)});
    const std::string blankRecord(kRecord, ' ');
    struct Variant {
        const char* name;
        std::string bytes;
        std::int64_t firstCents;
    };
    const Variant variants[] = {
        {"no end mark", good.substr(0, kEnd), 100},
        {"NUL after the terminator", padded, 100},
        {"Visual FoxPro back link", foxPro, 100},
        {"an append cut before its count", good.substr(0, kEnd) + blankRecord + "\x1a", 100},
        {"an append cut in its record", good.substr(0, kEnd) + blankRecord.substr(0, 52), 100},
        {"a filled record past the count, no end mark", good + good.substr(kHeader, kRecord - 1),
         100},
        {"a power cut's zeros past the count",
         good.substr(0, kEnd) + std::string(kRecord + 1, '\0'), 100},
        {"end mark replaced by a byte", patched(kEnd, "x"), 100},
        {"two end marks", good + "\x1a", 100},
        {"deleted first record", patched(at(1, 0), "*"), 100},
        {"plus sign", patched(at(1, 9), "        +5"), 500},
        {"point first", patched(at(1, 9), "      -.5 "), -50},
        {"left aligned", patched(at(1, 9), "12.50     "), 1250},
        {"one decimal", patched(at(1, 9), "      12.5"), 1250},
        {"three decimals", patched(at(1, 9), "     1.125"), 113},
        {"no point", patched(at(1, 9), "        12"), 1200},
        {"NUL amount", patched(at(1, 9), std::string(10, '\0')), 0},
        {"NUL date", patched(at(1, 1), std::string(8, '\0')), 100},
    };
    for (const Variant& v : variants) {
        writeBytes(path("ODD.DBF"), v.bytes);
        port.clear();
        ASSERT_NO_THROW(DBOPEN(false, "ODD", "", false, false)) << v.name;
        WorkArea& a = currentArea();
        EXPECT_NO_THROW(checkRecords(a)) << v.name;
        EXPECT_EQ(a.lastRec(), 2u) << v.name;
        setDeletedHidden(false);
        a.goTop();
        EXPECT_EQ(a.record().amount("IMPORTO"), Amount::fromCents(v.firstCents)) << v.name;
        a.skip(1);
        EXPECT_EQ(a.record().date("DATA"), *Date::fromYmd(2024, 2, 29)) << v.name;
        setDeletedHidden(true);
        EXPECT_NO_THROW(a.pack()) << v.name;
        DBCLOSE();
        EXPECT_TRUE(port.messages().empty()) << v.name;
    }
}

// A list of appends under one commit marks the header before its second record reaches the
// file, and the commit that counts them clears the mark.
TEST_F(TableCheck, AListOfAppendsIsMarkedUnderwayUntilItsCommit) {
    DBOPEN(false, "GOOD", "", false, false);
    WorkArea& a = currentArea();
    const auto mark = [&] { return readBytes(path("GOOD.DBF"))[storage::kAppendUnderwayOffset]; };
    a.appendBlank();
    a.setText("NOTE", "terzo");
    EXPECT_EQ(mark(), '\0') << "one record past the count needs no mark";
    a.appendBlank();
    EXPECT_EQ(mark(), '\1');
    a.setText("NOTE", "quarto");
    a.appendBlank();
    a.commit();
    EXPECT_EQ(mark(), '\0');
    DBCLOSE();
    EXPECT_EQ(readBytes(path("GOOD.DBF")).size(), kEnd + 3 * kRecord + 1);
}

// What a list of appends cut short leaves past the count opens while the mark says so; the next
// append writes over it and its commit clears the mark.
TEST_F(TableCheck, AMarkedTableWithAppendsCutShortOpens) {
    std::string bytes = good.substr(0, kEnd) + good.substr(kHeader, 2 * kRecord) + "\x1a";
    bytes[storage::kAppendUnderwayOffset] = 1;
    writeBytes(path("CUT.DBF"), bytes);
    ASSERT_NO_THROW(DBOPEN(false, "CUT", "", false, false));
    WorkArea& a = currentArea();
    EXPECT_EQ(a.lastRec(), 2u);
    a.appendBlank();
    a.setText("NOTE", "terzo");
    DBCLOSE();
    const std::string after = readBytes(path("CUT.DBF"));
    EXPECT_EQ(after[storage::kAppendUnderwayOffset], '\0');
    EXPECT_EQ(after.substr(at(3, 64), 5), "terzo");
    EXPECT_EQ(after.size(), kEnd + kRecord + 1);
    EXPECT_NO_THROW(DBOPEN(false, "CUT", "", false, false));
}

// An append after a cut-short one writes over what that one left.
TEST_F(TableCheck, AnAppendWritesOverWhatACutShortOneLeft) {
    writeBytes(path("CUT.DBF"), good.substr(0, kEnd) + std::string(kRecord / 2, ' '));
    DBOPEN(false, "CUT", "", false, false);
    WorkArea& a = currentArea();
    a.appendBlank();
    a.setText("NOTE", "terzo");
    DBCLOSE();
    const std::string b = readBytes(path("CUT.DBF"));
    EXPECT_EQ(b.size(), kEnd + kRecord + 1);
    EXPECT_EQ(b.substr(at(3, 64), 5), "terzo");
    EXPECT_NO_THROW(DBOPEN(false, "CUT", "", false, false));
}

// A number is blanks, an optional sign, digits with at most one point, blanks; blanks alone are
// the empty value. Every content is tried at every place in fields of several widths, since
// fields of 8 to 16 bytes are tested another way than narrower and wider ones.
TEST(StoredValues, NumbersAtEveryWidthAndPlace) {
    struct Content {
        const char* text;
        bool valid;
    };
    const Content contents[] = {
        {"", true},      {"0", true},      {"12.50", true}, {"-12.50", true},  {"+5", true},
        {"-.5", true},   {"5.", true},     {".5", true},    {"1234567", true}, {"-", false},
        {".", false},    {"1.2.3", false}, {"1 2", false},  {"12-", false},    {"--5", false},
        {"+-5", false},  {"5e3", false},   {"*", false},    {"1,5", false},    {"\t5", false},
        {"- 5", false},  {". 5", false},   {"-5-", false},  {"5.-", false},    {"x", false},
        {"\xb5", false}, {"1\x8f", false},
    };
    for (const std::size_t width : {3u, 4u, 8u, 10u, 11u, 16u, 17u, 20u}) {
        for (const Content& c : contents) {
            const std::string text = c.text;
            if (text.size() > width) continue;
            for (std::size_t at = 0; at + text.size() <= width; ++at) {
                std::string raw(width, ' ');
                raw.replace(at, text.size(), text);
                EXPECT_EQ(storage::validNumber(raw), c.valid) << '"' << raw << '"';
            }
        }
        EXPECT_TRUE(storage::validNumber(std::string(width, '\0'))) << width;
        EXPECT_FALSE(storage::validNumber("1" + std::string(width - 1, '\0'))) << width;
    }
}

// The record check lets through only values the field readers decode, and refuses every value
// they do not: the two must never disagree, or a command would fail halfway through a table.
TEST(StoredValues, TheRecordCheckAndTheReadersAgree) {
    const std::string file = "X.DBF";
    const char* numbers[] = {"      1.00", "     -2.50", "   -.5    ", "     1.125",
                             "    12x.50", "   1 2.50 ", "**********", "         -"};
    for (const char* raw : numbers) {
        bool decodes = true;
        try {
            storage::decodeNumber(raw, file);
            storage::decodeAmount(raw, file);
        } catch (const DbError& e) {
            EXPECT_EQ(e.info().genCode, kGenCorruption);
            decodes = false;
        }
        EXPECT_EQ(storage::validNumber(raw), decodes) << '"' << raw << '"';
    }
    const std::string nul(8, '\0');
    const std::string dates[] = {"        ",
                                 nul,
                                 "20240229",
                                 "00010101",
                                 "99991231",
                                 "20230229",
                                 "19000229",
                                 "20000229",
                                 "20241301",
                                 "20240100",
                                 "20240431",
                                 "20241231",
                                 "20241232",
                                 "00000000",
                                 "00001231",
                                 "2024 101",
                                 "2024AB01",
                                 "2024    ",
                                 " 2024010",
                                 "2024/1/1",
                                 "2O240101",
                                 "2024\xb9"
                                 "01"};
    for (const std::string& raw : dates) {
        bool decodes = true;
        try {
            storage::decodeDate(raw, file);
        } catch (const DbError&) {
            decodes = false;
        }
        EXPECT_EQ(storage::validDate(raw), decodes) << '"' << raw << '"';
    }
    EXPECT_TRUE(storage::validDate(nul));
    EXPECT_FALSE(storage::validDate("20230229"));
    EXPECT_TRUE(storage::validDate("20000229"));
}

// The cents a valid number stands for, read the long way: the digits before the point, then
// two decimals at most; nullopt where there are more.
std::optional<std::int64_t> referenceCents(std::string raw) {
    raw.erase(0, raw.find_first_not_of(' '));
    raw.erase(raw.find_last_not_of(' ') + 1);
    const bool negative = raw[0] == '-';
    if (raw[0] == '-' || raw[0] == '+') raw.erase(0, 1);
    const std::size_t point = raw.find('.');
    const std::string whole = raw.substr(0, point);
    std::string decimals = point == std::string::npos ? "" : raw.substr(point + 1);
    if (decimals.size() > 2) return std::nullopt;
    decimals.resize(2, '0');
    const std::int64_t cents = (whole.empty() ? 0 : std::stoll(whole)) * 100 + std::stoll(decimals);
    return negative ? -cents : cents;
}

// Amounts as the program writes them at every width, and the same with one byte changed, moved
// to the left or cut: each reads as its digits say to the cent, or is refused as damage.
TEST(StoredValues, AmountsAreReadToTheCent) {
    const std::string file = "X.DBF";
    const std::string alphabet = " -+.0123456789x";
    std::mt19937_64 random(20261213);
    for (int round = 0; round < 40000; ++round) {
        const int width = 4 + static_cast<int>(random() % 15);
        const int digits = 1 + static_cast<int>(random() % static_cast<std::uint64_t>(width - 3));
        std::int64_t magnitude = 1;
        for (int d = 0; d < std::min(digits, 13); ++d)
            magnitude *= 10;
        const std::int64_t cents =
            static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(magnitude)) *
            (random() % 2 ? -1 : 1);
        std::string raw;
        try {
            raw = storage::encodeAmount(Amount::fromCents(cents), {"IMPORTO", 'N', width, 2, 1});
        } catch (const DbError&) {
            continue;  // too wide for the field
        }
        switch (random() % 4) {
            case 0:
                break;
            case 1:
                raw[random() % raw.size()] = alphabet[random() % alphabet.size()];
                break;
            case 2: {
                std::size_t start = raw.find_first_not_of(' ');
                if (start > 0) start -= random() % 2;
                raw = raw.substr(start) + std::string(raw.size(), ' ');
                raw.resize(static_cast<std::size_t>(width));
                break;
            }
            default:
                raw.pop_back();
                break;
        }
        std::optional<std::int64_t> read;
        try {
            read = storage::decodeAmount(raw, file).cents();
        } catch (const DbError&) {
        }
        if (!storage::validNumber(raw)) {
            EXPECT_FALSE(read) << '"' << raw << '"';
        } else if (raw.find_first_not_of(' ') == std::string::npos) {
            EXPECT_EQ(read, 0) << '"' << raw << '"';
        } else if (const auto expected = referenceCents(raw)) {
            EXPECT_EQ(read, *expected) << '"' << raw << '"';
        }
    }
}

}  // namespace
}  // namespace zup::storage_testing
