#include "statements/xls_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include "statements/biff_records.h"
#include "statements/compound_file.h"
#include "statements/date_formats.h"
#include "statements/reading_budget.h"
#include "statements/statement_error.h"
#include "statements/xlsx_reader.h"

namespace zup::statements {

namespace {

using biff::ContinuedReader;
using biff::damaged;
using biff::Record;
using biff::RecordReader;

const char* kEncrypted =
    "La cartella di lavoro XLS è protetta da password: salvarla senza password, o come XLSX o "
    "CSV, e importare quella.";
const char* kTooOld =
    "La cartella di lavoro XLS è di una versione di Excel anteriore alla 5.0, che non si legge: "
    "salvarla come XLSX o CSV e importare quella.";

// A workbook stream larger than the text a statement may hold is no statement: refused before
// it is copied out of the file.
constexpr std::uint64_t kLargestStream = kMostTextBytes;
// Sheets, in the globals or in the stream; a statement has a few.
constexpr std::size_t kMostSheets = 10000;
// Cells name their style in two bytes.
constexpr std::size_t kStyleIds = 65536;

enum : std::uint16_t {
    kFormula = 0x0006,
    kEof = 0x000A,
    kDateMode = 0x0022,
    kFilePass = 0x002F,
    kBoundSheet = 0x0085,
    kMulRk = 0x00BD,
    kRString = 0x00D6,
    kXf = 0x00E0,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kString = 0x0207,
    kRk = 0x027E,
    kFormat = 0x041E,
    kBof = 0x0809,
};
constexpr std::uint16_t kOldBofs[] = {0x0009, 0x0209, 0x0409};
constexpr std::uint16_t kGlobalsKind = 0x0005;
constexpr std::uint8_t kWorksheetKind = 0;

struct Sheet {
    std::string name;
    std::uint32_t offset = 0;
    bool worksheet = false;
};

struct Workbook {
    bool biff8 = true;
    bool dates1904 = false;
    std::vector<std::string> strings;
    std::vector<std::uint16_t> xfFormats;  // number format of each cell style
    std::vector<bool> dateFormats = std::vector<bool>(kStyleIds);  // by format id
    std::vector<Sheet> sheets;
    std::size_t end = 0;  // of the globals
};

std::uint8_t u8(std::string_view body, std::size_t at) {
    if (at >= body.size()) damaged();
    return static_cast<std::uint8_t>(body[at]);
}

std::uint16_t u16(std::string_view body, std::size_t at) {
    if (at + 2 > body.size()) damaged();
    return static_cast<std::uint16_t>(static_cast<unsigned char>(body[at]) |
                                      static_cast<unsigned char>(body[at + 1]) << 8);
}

std::uint32_t u32(std::string_view body, std::size_t at) {
    return u16(body, at) | std::uint32_t{u16(body, at + 2)} << 16;
}

double f64(std::string_view body, std::size_t at) {
    if (at + 8 > body.size()) damaged();
    std::uint64_t bits = 0;
    for (int k = 7; k >= 0; --k)
        bits = (bits << 8) | static_cast<unsigned char>(body[at + k]);
    return std::bit_cast<double>(bits);
}

// An RK value: a double cut to its high 30 bits, or a 30-bit integer, maybe in hundredths.
double rkValue(std::uint32_t rk) {
    double value = rk & 0x02 ? static_cast<double>(static_cast<std::int32_t>(rk) >> 2)
                             : std::bit_cast<double>(std::uint64_t{rk & 0xFFFFFFFCu} << 32);
    return rk & 0x01 ? value / 100 : value;
}

bool isDateStyle(const Workbook& book, std::uint16_t xf) {
    if (xf >= book.xfFormats.size()) return false;
    const std::uint16_t format = book.xfFormats[xf];
    return isBuiltInDateFormat(format) || book.dateFormats[format];
}

// A string with its length in one byte (BIFF8 adds a flag byte), as sheet names are stored.
std::string shortString(const Workbook& book, std::string_view body, std::size_t at) {
    if (at >= body.size()) damaged();
    ContinuedReader reader(body.substr(at));
    const std::uint8_t chars = reader.u8();
    return book.biff8 ? reader.biff8Chars(chars) : reader.biff5Chars(chars);
}

// A string with its length in two bytes, as cells and formats hold them.
std::string longString(const Workbook& book, ContinuedReader& reader) {
    const std::uint16_t chars = reader.u16();
    return book.biff8 ? reader.biff8Chars(chars) : reader.biff5Chars(chars);
}

void readSharedStrings(Workbook& book, const Record& sst, RecordReader& records,
                       ReadingBudget& budget) {
    ContinuedReader reader(sst.body, &records);
    reader.skip(4);
    const std::uint32_t unique = reader.u32();
    // The table is counted as the text of the cells is: three bytes of file make a string.
    for (std::uint32_t k = 0; k < unique && !reader.atEnd(); ++k) {
        book.strings.push_back(longString(book, reader));
        budget.text(sizeof(std::string) + book.strings.back().size());
    }
}

void readGlobal(Workbook& book, const Record& record, RecordReader& records,
                ReadingBudget& budget) {
    switch (record.type) {
        case kFilePass:
            throw StatementError(kEncrypted);
        case kDateMode:
            book.dates1904 = u16(record.body, 0) == 1;
            break;
        case kXf:
            if (book.xfFormats.size() < kStyleIds) book.xfFormats.push_back(u16(record.body, 2));
            break;
        case kFormat: {
            ContinuedReader reader(
                record.body.substr(std::min<std::size_t>(2, record.body.size())));
            const std::string code =
                book.biff8 ? longString(book, reader) : reader.biff5Chars(reader.u8());
            if (isDateFormatCode(code)) book.dateFormats[u16(record.body, 0)] = true;
            break;
        }
        case kBoundSheet:
            if (book.sheets.size() == kMostSheets) throw StatementError(kTooLargeMessage);
            book.sheets.push_back({shortString(book, record.body, 6), u32(record.body, 0),
                                   u8(record.body, 5) == kWorksheetKind});
            break;
        case kSst:
            readSharedStrings(book, record, records, budget);
            break;
        default:
            break;
    }
}

Workbook readGlobals(std::string_view stream, ReadingBudget& budget) {
    RecordReader records(stream, 0);
    const std::optional<Record> bof = records.next();
    if (bof && std::ranges::find(kOldBofs, bof->type) != std::end(kOldBofs))
        throw StatementError(kTooOld);
    if (!bof || bof->type != kBof || u16(bof->body, 2) != kGlobalsKind) damaged();
    Workbook book;
    book.biff8 = u16(bof->body, 0) != 0x0500;
    while (const std::optional<Record> record = records.next()) {
        if (record->type == kEof) {
            book.end = record->offset + 4;
            return book;
        }
        readGlobal(book, *record, records, budget);
    }
    damaged();
}

// Where each substream after the globals begins, in stream order. A worksheet may hold a chart
// with its own BOF and EOF inside: only the outer ones count.
std::vector<std::size_t> substreamOffsets(std::string_view stream, std::size_t from) {
    std::vector<std::size_t> offsets;
    RecordReader records(stream, from);
    std::size_t depth = 0;
    while (const std::optional<Record> record = records.next()) {
        if (record->type == kBof) {
            if (depth == 0 && offsets.size() == kMostSheets) throw StatementError(kTooLargeMessage);
            if (depth++ == 0) offsets.push_back(record->offset);
        } else if (record->type == kEof && depth > 0) {
            --depth;
        }
    }
    return offsets;
}

// The substream of the `ordinal`th sheet: where its offset points, else (writers that change
// the globals after placing the sheets leave the offsets a little off) the one in its place.
std::size_t substreamOf(const Sheet& sheet, std::size_t ordinal,
                        const std::vector<std::size_t>& offsets) {
    if (std::ranges::binary_search(offsets, std::size_t{sheet.offset})) return sheet.offset;
    if (ordinal < offsets.size()) return offsets[ordinal];
    damaged();
}

struct CellValue {
    enum class Kind { Shared, Text, Number } kind = Kind::Number;
    std::uint32_t shared = 0;
    std::string text;
    double number = 0;
    std::uint16_t style = 0;
};

CellValue numberValue(double number, std::uint16_t style) {
    CellValue value;
    value.number = number;
    value.style = style;
    return value;
}

CellValue textValue(std::string text) {
    CellValue value;
    value.kind = CellValue::Kind::Text;
    value.text = std::move(text);
    return value;
}

// Calls `onCell(row, column, value)` for each cell of the sheet whose substream begins at
// `offset`, in file order, up to the sheet's EOF. A formula's cached text comes in the STRING
// record after it.
template <typename OnCell>
void visitCells(const Workbook& book, std::string_view stream, std::size_t offset,
                OnCell&& onCell) {
    RecordReader records(stream, offset);
    std::size_t depth = 0;
    std::optional<std::pair<std::uint16_t, std::uint16_t>> formula;
    while (const std::optional<Record> record = records.next()) {
        const std::string_view body = record->body;
        if (record->type == kBof) ++depth;
        if (record->type == kEof && --depth == 0) return;
        if (depth != 1) continue;
        switch (record->type) {
            case kLabelSst: {
                CellValue value;
                value.kind = CellValue::Kind::Shared;
                value.shared = u32(body, 6);
                onCell(u16(body, 0), u16(body, 2), std::move(value));
                break;
            }
            case kLabel:
            case kRString: {
                ContinuedReader reader(body.substr(std::min<std::size_t>(6, body.size())));
                onCell(u16(body, 0), u16(body, 2), textValue(longString(book, reader)));
                break;
            }
            case kNumber:
                onCell(u16(body, 0), u16(body, 2), numberValue(f64(body, 6), u16(body, 4)));
                break;
            case kRk:
                onCell(u16(body, 0), u16(body, 2),
                       numberValue(rkValue(u32(body, 6)), u16(body, 4)));
                break;
            case kMulRk:
                for (std::size_t at = 4; at + 6 + 2 <= body.size(); at += 6)
                    onCell(u16(body, 0), u16(body, 2) + (at - 4) / 6,
                           numberValue(rkValue(u32(body, at + 2)), u16(body, at)));
                break;
            case kFormula:
                formula.reset();
                if (u16(body, 12) != 0xFFFF)
                    onCell(u16(body, 0), u16(body, 2), numberValue(f64(body, 6), u16(body, 4)));
                else if (u8(body, 6) == 0)
                    formula.emplace(u16(body, 0), u16(body, 2));
                break;
            case kString:
                if (formula) {
                    ContinuedReader reader(body, &records);
                    onCell(formula->first, formula->second, textValue(longString(book, reader)));
                    formula.reset();
                }
                break;
            default:
                break;
        }
    }
    // A sheet cut short, or records knocked out of step by a damaged length, may have lost rows.
    damaged();
}

// The grid of one worksheet. A first pass finds the cells present and counts them and their
// text against the budget, so that nothing is allocated for a sheet past it; the file's own
// DIMENSION record is not trusted (some writers leave it out or make it too small).
CellGrid sheetGrid(const Workbook& book, std::string_view stream, std::size_t offset,
                   ReadingBudget& budget) {
    std::vector<std::uint32_t> widths;
    visitCells(book, stream, offset,
               [&](std::size_t row, std::size_t column, const CellValue& value) {
                   if (row >= widths.size()) {
                       budget.cells(row + 1 - widths.size());
                       widths.resize(row + 1);
                   }
                   if (column >= widths[row]) {
                       budget.cells(column + 1 - widths[row]);
                       widths[row] = static_cast<std::uint32_t>(column + 1);
                   }
                   if (value.kind == CellValue::Kind::Shared) {
                       if (value.shared >= book.strings.size()) damaged();
                       budget.text(book.strings[value.shared].size());
                   }
                   budget.text(value.text.size());
               });
    CellGrid grid(widths.size());
    for (std::size_t row = 0; row < widths.size(); ++row)
        grid[row].resize(widths[row]);
    const double epoch = book.dates1904 ? 1462 : 0;
    visitCells(book, stream, offset, [&](std::size_t row, std::size_t column, CellValue&& value) {
        if (row >= grid.size() || column >= grid[row].size()) damaged();
        std::string& cell = grid[row][column];
        if (value.kind == CellValue::Kind::Shared)
            cell = book.strings[value.shared];
        else if (value.kind == CellValue::Kind::Text)
            cell = std::move(value.text);
        else if (isDateStyle(book, value.style))
            cell = spreadsheetDateText(value.number + epoch);
        else
            cell = spreadsheetNumberText(value.number);
    });
    return grid;
}

std::string workbookStream(std::string_view bytes) {
    if (!isCompoundFile(bytes)) {
        // Excel 2 to 4 saved their records bare, with no container around them.
        if (bytes.size() >= 2 && std::ranges::find(kOldBofs, u16(bytes, 0)) != std::end(kOldBofs))
            throw StatementError(kTooOld);
        damaged();
    }
    try {
        if (std::optional<std::string> stream =
                compoundFileStream(bytes, {"Workbook", "Book"}, kLargestStream))
            return std::move(*stream);
        // A workbook saved with a password as XLSX is a compound file of its own kind.
        if (compoundFileStream(bytes, {"EncryptionInfo"}, kLargestStream))
            throw StatementError(kEncrypted);
    } catch (const DamagedCompoundFile&) {
    } catch (const StreamTooLarge&) {
        throw StatementError(kTooLargeMessage);
    }
    damaged();
}

}  // namespace

std::vector<std::pair<std::string, CellGrid>> readXlsSheets(std::string_view bytes) {
    const std::string stream = workbookStream(bytes);
    ReadingBudget budget;
    const Workbook book = readGlobals(stream, budget);
    const std::vector<std::size_t> offsets = substreamOffsets(stream, book.end);
    std::vector<std::pair<std::string, CellGrid>> sheets;
    for (std::size_t ordinal = 0; ordinal < book.sheets.size(); ++ordinal) {
        const Sheet& sheet = book.sheets[ordinal];
        if (!sheet.worksheet) continue;
        budget.cells(1);
        sheets.emplace_back(sheet.name,
                            sheetGrid(book, stream, substreamOf(sheet, ordinal, offsets), budget));
    }
    return sheets;
}

}  // namespace zup::statements
