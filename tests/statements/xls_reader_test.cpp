#include "statements/xls_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "statements/statement_error.h"
#include "statements/statement_file.h"
#include "statements/xls_test_files.h"

namespace zup::statements {
namespace {

using namespace xls_test;

const std::string kDamaged = "Il file è danneggiato o non è una cartella di lavoro XLS.";
const std::string kTooLarge = "Il foglio di lavoro è troppo grande per un estratto conto.";

std::string fixture(const char* name) {
    return std::string(ZUP_STATEMENT_FIXTURES) + "/" + name;
}

std::string fixtureBytes(const char* name) {
    std::ifstream in(fixture(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What the reader says of the bytes: its message when it refuses them, else "letto".
std::string outcome(std::string_view bytes) {
    try {
        readXlsSheets(bytes);
    } catch (const StatementError& error) {
        return error.what();
    }
    return "letto";
}

std::string xf(unsigned format) {
    return record(0x00E0, le16(0) + le16(format) + std::string(16, '\0'));
}

std::string format(unsigned id, std::string_view code) {
    return record(0x041E, le16(id) + biff8Text(code));
}

std::string utf16(std::u16string_view units) {
    std::string out;
    for (const char16_t unit : units)
        out += le16(unit);
    return out;
}

std::string oneSheetFile(std::string_view sheet, std::string_view globals = "") {
    return compoundFile({{"Workbook", workbookStream(globals, {{"Foglio1", std::string(sheet)}})}});
}

std::uint32_t u32At(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int k = 3; k >= 0; --k)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + k]);
    return value;
}

void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    bytes.replace(at, 4, le32(value));
}

// Where the directory entry of the workbook stream begins in the file.
std::size_t workbookEntry(const std::string& file) {
    const std::size_t at = file.find(utf16(u"Workbook"));
    EXPECT_NE(at, std::string::npos);
    return at;
}

TEST(XlsReader, BankFixturesReadToTheirCells) {
    const auto sheets = readXlsSheets(fixtureBytes("fineco.xls"));
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].first, "Movimenti");
    const CellGrid& grid = sheets[0].second;
    ASSERT_EQ(grid.size(), 7u);
    EXPECT_EQ(grid[0], CellRow{"Conto Corrente: 12345"});
    EXPECT_EQ(grid[3], (CellRow{"Data", "Entrate", "Uscite", "Descrizione", "Descrizione Completa",
                                "Stato"}));
    EXPECT_EQ(grid[4], (CellRow{"08/01/2026", "", "-15,9", "Pagamento Visa Debit",
                                "PAGAMENTO VISA DEBIT CAFFE' SPORT", "Contabilizzato"}));
    // A bare day number with no date style stays a number.
    EXPECT_EQ(grid[5], (CellRow{"46036", "300", "", "Bonifico", "", "Contabilizzato"}));
    // The bytes in memory are read as a file on disk is.
    EXPECT_EQ(readStatement(fixtureBytes("ing.xls")).layout, "ING");
}

TEST(XlsReader, CellsOfEveryKindAndStringsSplitOverContinue) {
    const std::string globals =
        xf(0) + xf(14) + xf(164) + xf(165) + format(164, "DD/MM/YYYY") +
        format(165, "#.##0,00 \"gg\"") +
        // The first string breaks after "Pagamento " and goes on in UTF-16 in the CONTINUE,
        // whose flag byte says so; then a rich string with extended data, and UTF-16 with a
        // surrogate pair and a lone half.
        record(0x00FC, le32(3) + le32(3) + le16(15) + '\0' + "Pagamento ") +
        record(0x003C, '\x01' + utf16(u"POS €") + le16(8) + '\x0C' + le16(1) + le32(4) +
                           "Bonifico" + std::string(8, 'x') + le16(4) + '\x01' +
                           utf16(u"€\xD83D\xDE00\xDC00"));
    const std::string sheet =
        labelSst(0, 0, 0) + labelSst(0, 1, 1) + labelSst(0, 2, 2) +
        record(0x0204, cell(1, 0, 0) + biff8Text("Caff\xE8")) +
        record(0x00D6, cell(1, 1, 0) + biff8Text("Ricco") + le16(1) + le32(0)) +
        number(2, 0, 0, -15.9) + rk(2, 1, 0, 42 << 2 | 2) + rk(2, 2, 0, 1234 << 2 | 3) +
        rk(2, 3, 0, 0x40040000) +
        record(0x00BD, le16(3) + le16(1) + le16(0) + le32(7 << 2 | 2) + le16(1) +
                           le32(46036 << 2 | 2) + le16(2)) +
        record(0x0006, cell(4, 0, 2) + le64(46035) + std::string(8, '\0')) +
        record(0x0006, cell(4, 1, 0) + std::string(6, '\0') + "\xFF\xFF" + std::string(8, '\0')) +
        record(0x0207, biff8Text("Saldo")) +
        record(0x0205, cell(4, 2, 0) + std::string("\x01\x00", 2)) + number(6, 3, 3, 1234.5);
    const auto sheets = readXlsSheets(oneSheetFile(sheet, globals));
    ASSERT_EQ(sheets.size(), 1u);
    const CellGrid expected = {
        {"Pagamento POS €", "Bonifico", "€😀\uFFFD"},
        {"Caffè", "Ricco"},
        {"-15,9", "42", "12,34", "2,5"},
        {"", "7", "14/01/2026"},
        {"13/01/2026", "Saldo"},
        {},
        {"", "", "", "1234,5"},
    };
    EXPECT_EQ(sheets[0].second, expected);
}

TEST(XlsReader, Excel95BookStreamWith1904Dates) {
    const std::string globals = record(0x0042, le16(1252)) + record(0x0022, le16(1)) + xf(0) +
                                xf(164) + record(0x041E, le16(164) + "\x08" + "dd/mm/yy");
    const std::string sheet =
        record(0x0204, cell(0, 0, 0) + le16(7) + "Caff\xE8 \x80") + number(1, 0, 1, 44573);
    const auto sheets = readXlsSheets(
        compoundFile({{"Book", workbookStream(globals, {{"Estratto", sheet}}, 0x0500)}}));
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].first, "Estratto");
    EXPECT_EQ(sheets[0].second, (CellGrid{{"Caffè €"}, {"13/01/2026"}}));
}

TEST(XlsReader, ContainersOfEveryLayout) {
    const std::string stream = workbookStream("", {{"Foglio1", labelSst(0, 0, 0)}});
    const std::string sst = record(0x00FC, le32(1) + le32(1) + biff8Text("Pagamento"));
    const std::string withStrings =
        workbookStream(sst, {{"Vuoto", ""}, {"Foglio1", labelSst(0, 0, 0)}});
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"mini stream", compoundFile({{"Workbook", withStrings}})},
        {"4096-byte sectors", compoundFile({{"Workbook", withStrings}}, 12)},
        // Past 109 FAT sectors the FAT is listed in DIFAT sectors.
        {"DIFAT", compoundFile({{"Workbook", withStrings + std::string(8 << 20, '\0')}})},
        {"other streams first, name in capitals",
         compoundFile(
             {{"\x05SummaryInformation", std::string(5000, 'x')}, {"WORKBOOK", withStrings}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto sheets = readXlsSheets(c.file);
        ASSERT_EQ(sheets.size(), 2u);
        EXPECT_EQ(sheets[1].first, "Foglio1");
        EXPECT_EQ(sheets[1].second, CellGrid{{"Pagamento"}});
    }
    EXPECT_EQ(outcome(compoundFile({{"Workbook", stream}})), kDamaged);  // no shared strings
}

// What a sloppy writer leaves out or gets wrong (no CODEPAGE, DIMENSION or INDEX, a sheet
// offset a little off, bad directory colours and links, a stream and a file that end inside a
// sector) costs nothing when the records themselves are sound.
TEST(XlsReader, SloppyWritersWorkbookIsRead) {
    const Statement statement = readStatementFile(fixture("xls_sloppy.xls"));
    EXPECT_EQ(statement.layout, "Fineco");
    ASSERT_EQ(statement.rows.size(), 3u);
    EXPECT_EQ(statement.rows[0].description, "PAGAMENTO VISA DEBIT CAFFÈ SPORT");
    EXPECT_EQ(statement.rows[0].amount.cents(), -1590);
    EXPECT_EQ(statement.rows[1].amount.cents(), 30000);
    EXPECT_EQ(statement.rows[2].kind, RowKind::Pending);
}

TEST(XlsReader, SheetsAreSizedByTheirCellsAndRefusedPastTheBudget) {
    // Sixteen sheets declaring 65,536 rows of 256 columns hold two cells each.
    std::vector<SheetSpec> declared;
    for (int k = 0; k < 16; ++k)
        declared.push_back({std::string("F").append(std::to_string(k)),
                            record(0x0200, le32(0) + le32(65536) + le16(0) + le16(256) + le16(0)) +
                                number(0, 0, 0, 1) + number(1, 1, 0, 2)});
    const auto sheets = readXlsSheets(compoundFile({{"Workbook", workbookStream("", declared)}}));
    ASSERT_EQ(sheets.size(), 16u);
    EXPECT_EQ(sheets[15].second, (CellGrid{{"1"}, {"", "2"}}));

    // One cell a row, in the last column of 65,536 rows: sixteen million places.
    std::string far;
    for (unsigned row = 0; row < 65536; ++row)
        far += rk(row, 255, 0, 2);
    EXPECT_EQ(outcome(oneSheetFile(far)), kTooLarge);

    // A shared string of 60,000 characters, over CONTINUE records, used by 20,000 cells.
    const std::string text(60000, 'A');
    std::string sst = record(0x00FC, le32(1) + le32(1) + le16(60000) + '\0' + text.substr(0, 8000));
    for (std::size_t at = 8000; at < text.size(); at += 8000)
        sst += record(0x003C, std::string(1, '\0').append(text, at, 8000));
    std::string uses;
    for (unsigned k = 0; k < 20000; ++k)
        uses += labelSst(k, 0, 0);
    EXPECT_EQ(outcome(oneSheetFile(uses, sst)), kTooLarge);
}

TEST(XlsReader, EncryptedAndOlderWorkbooksSayWhatToDo) {
    const std::string password = "La cartella di lavoro XLS è protetta da password";
    const std::string older = "di una versione di Excel anteriore alla 5.0";
    const struct {
        const char* what;
        std::string file;
        std::string message;
    } cases[] = {
        {"FILEPASS", oneSheetFile("", record(0x002F, std::string(54, '\x11'))), password},
        {"XLSX with a password", compoundFile({{"EncryptionInfo", std::string(200, 'x')}}),
         password},
        {"Excel 4 workbook", compoundFile({{"Book", record(0x0409, std::string(6, '\0'))}}), older},
        {"Excel 2 file", record(0x0009, std::string(4, '\0')) + eof(), older},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(outcome(c.file).find(c.message), std::string::npos) << outcome(c.file);
    }
}

TEST(XlsReader, DamagedFilesAreRefused) {
    const std::string ing = fixtureBytes("ing.xls");
    const std::size_t entry = workbookEntry(ing);
    const std::uint32_t start = u32At(ing, entry + 0x74);
    const std::size_t fat = (u32At(ing, 0x4C) + 1) * 512;
    const struct {
        const char* what;
        std::function<void(std::string&)> change;
    } cases[] = {
        {"cut in half", [](std::string& f) { f.resize(f.size() / 2); }},
        {"cut after the header", [](std::string& f) { f.resize(512); }},
        {"a FAT loop", [&](std::string& f) { put32(f, fat + 4 * start, start); }},
        {"a sector out of range", [&](std::string& f) { put32(f, entry + 0x74, 0xFFFFF); }},
        {"a FAT sector out of range", [](std::string& f) { put32(f, 0x4C, 0x7FFFFFF0); }},
        {"a directory out of range", [](std::string& f) { put32(f, 0x30, 5000); }},
        {"a stream larger than its chain",
         [&](std::string& f) { put32(f, entry + 0x78, u32At(f, entry + 0x78) + 4096); }},
        {"an unknown sector size", [](std::string& f) { f[0x1E] = 10; }},
        // Once a crash of the library the program used.
        {"byte 1815", [](std::string& f) { f[1815] = '\xF1'; }},
        {"no workbook stream", [&](std::string& f) { f[entry] = 'X'; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = ing;
        c.change(file);
        EXPECT_EQ(outcome(file), kDamaged);
    }
    EXPECT_EQ(outcome("just text"), kDamaged);
    EXPECT_EQ(outcome(oneSheetFile(labelSst(0, 0, 7))), kDamaged);  // no such shared string
    // A record whose length runs past the end of the stream.
    EXPECT_EQ(outcome(compoundFile({{"Workbook", bof(5) + le16(0x0085) + le16(200) + "x"}})),
              kDamaged);
}

// Each byte of a real workbook changed in turn: the reader reads the file or refuses it, and
// what it reads stays within the budget of places.
TEST(XlsReader, EveryByteChangedIsReadOrRefused) {
    const std::string ing = fixtureBytes("ing.xls");
    for (std::size_t at = 0; at < ing.size(); ++at) {
        for (const char value : {'\xF1', '\0'}) {
            std::string file = ing;
            if (file[at] == value) continue;
            file[at] = value;
            try {
                std::size_t places = 0;
                for (const auto& [name, grid] : readXlsSheets(file))
                    for (const CellRow& row : grid)
                        places += 1 + row.size();
                EXPECT_LE(places, 4'000'000u) << at;
            } catch (const StatementError&) {
            }
        }
    }
}

}  // namespace
}  // namespace zup::statements
