/*
 * Builds small crafted inputs in memory and checks each is either refused with a fixed Italian
 * StatementError message or read. The inputs are zip workbooks, deep or noisy XML, CSV and HTML
 * made of empty rows, and an oversized sparse file. crc32, put16 and put32 let storedZip assemble
 * an uncompressed zip. workbook fills that zip with the workbook, relationship, shared-string and
 * sheet parts. refusal turns any StatementError into its message, so each test compares a single
 * string.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "statements/reading_budget.h"
#include "statements/statement_error.h"
#include "statements/statement_file.h"
#include "statements/xlsx_reader.h"
#include "statements/xml_stream.h"
#include "statements/xml_tree.h"

namespace zup::statements {
namespace {

// Files made the way an attacker would, small enough to build in the test: each must be refused
// in Italian or read right, never crash the program nor make it allocate gigabytes.

std::uint32_t crc32(std::string_view bytes) {
    // The standard bitwise CRC-32 that zip entries record: the register starts all ones, runs over
    // each byte's eight bits, and is inverted at the end.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        // "0u - (crc & 1u)" is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Zip fields are little-endian, so the low byte is written first.
void put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// Writes a 32-bit value as two little-endian halves, low half first.
void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// A zip archive of the parts as they are (stored, not compressed).
std::string storedZip(const std::vector<std::pair<std::string, std::string>>& parts) {
    // The local entries go into archive in order. The central directory is built beside them and
    // appended after all the data.
    std::string archive, directory;
    for (const auto& [name, data] : parts) {
        // Taken before the local header is written, so the directory entry points at that header.
        const auto offset = static_cast<std::uint32_t>(archive.size());
        const std::uint32_t crc = crc32(data);
        const auto size = static_cast<std::uint32_t>(data.size());
        const auto nameSize = static_cast<std::uint32_t>(name.size());
        // The local header signature, then the version and zeroed flags, method, time and date.
        // Method zero stores the data, so the compressed and plain sizes are both the data's size.
        put32(archive, 0x04034b50);
        for (const std::uint32_t field : {20u, 0u, 0u, 0u, 0u})
            put16(archive, field);
        put32(archive, crc);
        put32(archive, size);
        put32(archive, size);
        put16(archive, nameSize);
        put16(archive, 0);
        archive += name + data;
        // The central entry repeats the CRC and sizes. Then come the name length, zero extra and
        // comment lengths, disk and internal attributes, zero external attributes, and the local
        // header's offset.
        put32(directory, 0x02014b50);
        for (const std::uint32_t field : {20u, 20u, 0u, 0u, 0u, 0u})
            put16(directory, field);
        put32(directory, crc);
        put32(directory, size);
        put32(directory, size);
        for (const std::uint32_t field : {nameSize, 0u, 0u, 0u, 0u})
            put16(directory, field);
        put32(directory, 0);
        put32(directory, offset);
        directory += name;
    }
    // The end record gives zero disk numbers, the entry count twice, and the directory's size and
    // offset, with no comment.
    const auto directoryOffset = static_cast<std::uint32_t>(archive.size());
    archive += directory;
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, static_cast<std::uint32_t>(parts.size()));
    put16(archive, static_cast<std::uint32_t>(parts.size()));
    put32(archive, static_cast<std::uint32_t>(directory.size()));
    put32(archive, directoryOffset);
    put16(archive, 0);
    return archive;
}

const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// A workbook whose sheets all name the part of `sheetPart`, with those shared strings.
std::string workbook(const std::string& sheetData, const std::string& sharedStrings,
                     int sheets = 1) {
    // Every sheet element names rId1, and the one relationship points to sheet1.xml. So all
    // `sheets` entries lead to the same part.
    std::string names;
    for (int s = 1; s <= sheets; ++s)
        names += "<sheet name=\"S" + std::to_string(s) + "\" sheetId=\"" + std::to_string(s) +
                 "\" r:id=\"rId1\"/>";
    return storedZip({
        {"xl/workbook.xml",
         std::string("<workbook xmlns=\"") + kMain +
             "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
             "relationships\"><sheets>" +
             names + "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/sharedStrings.xml",
         std::string("<sst xmlns=\"") + kMain + "\">" + sharedStrings + "</sst>"},
        {"xl/worksheets/sheet1.xml", std::string("<worksheet xmlns=\"") + kMain + "\"><sheetData>" +
                                         sheetData + "</sheetData></worksheet>"},
    });
}

std::string repeated(std::string_view text, std::size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

// An input that reads without error returns "(read)", so the comparison fails and shows that text.
std::string refusal(const std::string& bytes) {
    try {
        readStatement(bytes);
    } catch (const StatementError& error) {
        return error.what();
    }
    return "(read)";
}

// The one shared string is 1 MiB and every one of the 20000 cells refers to index 0. The read must
// stop with kTooLargeMessage.
TEST(HostileStatements, ASharedStringUsedByManyCellsIsRefusedNotCopied) {
    // One megabyte shown by 20,000 cells would be twenty gigabytes of copies.
    const std::string strings = "<si><t>" + std::string(1 << 20, 'x') + "</t></si>";
    const std::string row = "<row>" + repeated("<c t=\"s\"><v>0</v></c>", 20000) + "</row>";
    EXPECT_EQ(refusal(workbook(row, strings)), kTooLargeMessage);
}

// 2000 sheet entries naming one part are treated as a damaged workbook.
TEST(HostileStatements, OnePartNamedByManySheetsIsRefused) {
    const std::string row = "<row><c t=\"inlineStr\"><is><t>x</t></is></c></row>";
    EXPECT_EQ(refusal(workbook(row, "", 2000)),
              "Il file è danneggiato o non è una cartella di lavoro XLSX.");
}

TEST(HostileStatements, AbsurdCellReferencesAndNumbersAreNoWrappedColumns) {
    // Twenty letters would wrap around to a small column; a huge style or string index is none.
    EXPECT_EQ(refusal(workbook("<row><c r=\"AAAAAAAAAAAAAAAAAAAB1\"><v>1</v></c></row>", "")),
              "Il file è danneggiato o non è una cartella di lavoro XLSX.");
    // Style and string indexes of twenty or more digits do not stop the read. The sheet just holds
    // no known columns.
    const std::string absurd =
        "<row><c t=\"s\" s=\"99999999999999999999\"><v>"
        "99999999999999999999999</v></c></row>";
    EXPECT_EQ(refusal(workbook(absurd, "<si><t>x</t></si>")),
              "Il file non è un estratto conto riconosciuto:;non contiene le colonne di nessuna "
              "banca nota.");
}

// The nesting is 200000 levels in a shared string and in a cell value, and a million in a camt
// document. All three give the same message.
TEST(HostileStatements, DeepNestingIsRefusedWithoutRecursion) {
    const std::string deep = repeated("<a>", 200000) + repeated("</a>", 200000);
    const std::string tooDeep =
        "Il file è danneggiato: i suoi elementi XML sono annidati troppo in profondità.";
    EXPECT_EQ(refusal(workbook("", "<si>" + deep + "</si>")), tooDeep);
    EXPECT_EQ(refusal(workbook("<row><c><v>" + deep + "</v></c></row>", "")), tooDeep);
    const std::string camt =
        "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt>" +
        repeated("<Stmt>", 1000000) + repeated("</Stmt>", 1000000) + "</BkToCstmrStmt></Document>";
    EXPECT_EQ(refusal(camt), tooDeep);
    // Nesting within the limit is read.
    const std::string fine = repeated("<a>", kDeepestXml - 1) + repeated("</a>", kDeepestXml - 1);
    EXPECT_EQ(parseXml(fine).name, "a");
}

TEST(HostileStatements, ManyEmptyElementsInASheetBuildNoTree) {
    // Elements a sheet does not need cost nothing kept: the file is read, and holds no statement.
    const std::string noise = repeated("<a/>", 2000000);
    // Two million empty elements after the one row still leave a readable file, refused only for
    // holding no known columns.
    EXPECT_EQ(refusal(workbook("<row><c><v>1</v></c></row>" + noise, "")),
              "Il file non è un estratto conto riconosciuto:;non contiene le colonne di nessuna "
              "banca nota.");
}

TEST(HostileStatements, RowsAndCellsOfNothingAreCountedAgainstTheBudget) {
    const std::string cases[] = {
        std::string(5000000, ';'),                           // a CSV of delimiters
        repeated("\n", 5000000),                             // a CSV of blank lines
        "<table>" + repeated("<tr>", 5000000) + "</table>",  // an HTML table of empty rows
    };
    // Each input is millions of empty rows or cells and must hit the reading budget. The first ten
    // bytes label a failure.
    for (const std::string& bytes : cases)
        EXPECT_EQ(refusal(bytes), kTooLargeMessage) << bytes.substr(0, 10);
}

TEST(HostileStatements, ASpreadsheetDayOutOfTheStatementsYearsStaysANumber) {
    // Day numbers outside the statements' years, and day 60, stay as number text. Number text uses
    // a decimal comma, as "-1,5" shows.
    EXPECT_EQ(spreadsheetDateText(46035), "13/01/2026");
    EXPECT_EQ(spreadsheetDateText(2958465), "2958465");
    EXPECT_EQ(spreadsheetDateText(60), "60");  // the spreadsheets' own 29/02/1900
    EXPECT_EQ(spreadsheetDateText(-1.5), "-1,5");
}

TEST(HostileStatements, AFileLargerThanAnyStatementIsRefusedBeforeItIsRead) {
    // Sparse: a hundred and one megabytes that take no room on the disk.
    const std::string path = ::testing::TempDir() + "enorme.csv";
    { std::ofstream(path) << "Data;Descrizione;Importo\n"; }
    // resize_file lengthens the file to 101 MiB, and the refusal's message names the path. Size
    // alone decides, since the content past the caption line is empty.
    std::filesystem::resize_file(path, 101u * 1024 * 1024);
    try {
        readStatementFile(path);
        FAIL() << "read";
    } catch (const StatementError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Il file " + path + " è troppo grande per un estratto conto.");
    }
    std::filesystem::remove(path);
}

TEST(HostileStatements, MalformedXmlIsDescribedInItalian) {
    const std::string message = refusal(
        "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt>");
    // An unclosed camt document is reported as unreadable XML.
    EXPECT_EQ(message,
              "Il file è danneggiato o non è un estratto conto:;il suo contenuto XML non è "
              "leggibile.");
}

}  // namespace
}  // namespace zup::statements
