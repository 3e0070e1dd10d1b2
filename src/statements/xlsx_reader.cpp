#include "statements/xlsx_reader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "statements/cell_values.h"
#include "statements/date_formats.h"
#include "statements/reading_budget.h"
#include "statements/statement_error.h"
#include "statements/xml_stream.h"
#include "statements/xml_tree.h"
#include "statements/zip_library.h"
#include "support/date.h"

namespace zup::statements {

namespace {

// No part of a statement's workbook comes near this once unpacked; a larger one is a zip bomb.
constexpr zip_uint64_t kLargestPart = 64 * 1024 * 1024;

const char* kNotAWorkbook = "Il file è danneggiato o non è una cartella di lavoro XLSX.";

// The package and the library that reads it: every call goes through the library loaded.
struct Package {
    const ZipLibrary& zip;
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive;
};

Package openPackage(std::string_view bytes) {
    const ZipLibrary& zip = zipLibrary();
    zip_error_t error;
    zip.errorInit(&error);
    zip_source_t* source = zip.sourceBufferCreate(bytes.data(), bytes.size(), 0, &error);
    if (!source) throw StatementError(kNotAWorkbook);
    zip_t* archive = zip.openFromSource(source, ZIP_RDONLY, &error);
    zip.errorFini(&error);
    if (!archive) {
        zip.sourceFree(source);
        throw StatementError(kNotAWorkbook);
    }
    return Package{zip, {archive, zip.discard}};
}

// A part of the package; empty when it is not there.
std::string readPart(const Package& package, const std::string& name) {
    const ZipLibrary& zip = package.zip;
    zip_stat_t status;
    zip.statInit(&status);
    if (zip.stat(package.archive.get(), name.c_str(), 0, &status) != 0) return {};
    if (!(status.valid & ZIP_STAT_SIZE) || status.size > kLargestPart)
        throw StatementError(kNotAWorkbook);
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(
        zip.fopen(package.archive.get(), name.c_str(), 0), zip.fclose);
    if (!file) throw StatementError(kNotAWorkbook);
    std::string bytes(static_cast<std::size_t>(status.size), '\0');
    const zip_int64_t read = zip.fread(file.get(), bytes.data(), status.size);
    if (read < 0 || static_cast<zip_uint64_t>(read) != status.size)
        throw StatementError(kNotAWorkbook);
    return bytes;
}

// The shared strings in order: the text runs of each item, its phonetic guides left out.
class SharedStrings : public XmlHandler {
  public:
    explicit SharedStrings(ReadingBudget& budget) : budget_(budget) {}

    void start(std::string_view name, const char**) override {
        if (name == "si") {
            budget_.cells(1);
            strings.emplace_back();
        }
        if (name == "rPh") inGuide_ = true;
        inText_ = name == "t" && !inGuide_ && !strings.empty();
        path_.emplace_back(name);
    }
    void end() override {
        if (path_.back() == "rPh") inGuide_ = false;
        path_.pop_back();
        inText_ = false;
    }
    void text(std::string_view piece) override {
        if (!inText_) return;
        budget_.text(piece.size());
        strings.back().append(piece);
    }

    std::vector<std::string> strings{};

  private:
    ReadingBudget& budget_;
    std::vector<std::string> path_{};
    bool inGuide_ = false, inText_ = false;
};

std::vector<std::string> sharedStrings(const Package& archive, ReadingBudget& budget) {
    SharedStrings strings(budget);
    const std::string part = readPart(archive, "xl/sharedStrings.xml");
    if (!part.empty()) streamXml(part, strings);
    return std::move(strings.strings);
}

// A number attribute or value as written; `fallback` for anything else, however long.
template <typename Number>
Number numberOr(std::string_view text, Number fallback) {
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? number : fallback;
}

// Which cell styles (indexes into cellXfs) show dates.
std::set<int> dateStyles(const Package& archive) {
    std::set<int> styles;
    const std::string part = readPart(archive, "xl/styles.xml");
    if (part.empty()) return styles;
    const XmlElement sheet = parseXml(part);
    std::set<int> dateFormats;
    if (const XmlElement* formats = sheet.child("numFmts"))
        for (const XmlElement& format : formats->children)
            if (isDateFormatCode(format.attribute("formatCode")))
                dateFormats.insert(numberOr(format.attribute("numFmtId"), -1));
    if (const XmlElement* cellStyles = sheet.child("cellXfs")) {
        int index = 0;
        for (const XmlElement& style : cellStyles->children) {
            if (style.name != "xf") continue;
            const int format = numberOr(style.attribute("numFmtId"), -1);
            if (isBuiltInDateFormat(format) || dateFormats.contains(format)) styles.insert(index);
            ++index;
        }
    }
    return styles;
}

// "C12" is column 2 (from 0).
// A reference of more letters than a sheet has columns gives a column past any statement's.
std::size_t columnOf(std::string_view reference) {
    constexpr std::size_t kMostLetters = 3;  // "XFD", a sheet's last column
    std::size_t column = 0, letters = 0;
    for (const char c : reference) {
        if (c < 'A' || c > 'Z') break;
        if (++letters > kMostLetters) return SIZE_MAX;
        column = column * 26 + static_cast<std::size_t>(c - 'A' + 1);
    }
    return column == 0 ? 0 : column - 1;
}

struct Workbook {
    std::vector<std::string> strings;
    std::set<int> dates;
};

std::string attributeOf(const char** attributes, std::string_view name) {
    for (std::size_t i = 0; attributes[i]; i += 2)
        if (name == attributes[i]) return attributes[i + 1];
    return {};
}

// A sheet's cells as they are met, straight into the grid: no tree of the sheet is built, and
// every cell and byte of text kept is counted against the budget, a shared string once for each
// cell that shows it.
class SheetCells : public XmlHandler {
  public:
    SheetCells(const Workbook& book, ReadingBudget& budget) : book_(book), budget_(budget) {}

    void start(std::string_view name, const char** attributes) override {
        ++depth_;
        if (name == "sheetData") inData_ = true;
        if (!inData_) return;
        if (name == "row") {
            budget_.cells(1);
            grid.emplace_back();
        } else if (name == "c" && !grid.empty()) {
            cell_ = Cell{columnOf(attributeOf(attributes, "r")), attributeOf(attributes, "t"),
                         numberOr(attributeOf(attributes, "s"), 0), depth_};
            // A sheet with a column past any statement's is damaged or hostile.
            if (cell_.column > 1000) throw StatementError(kNotAWorkbook);
        } else if (name == "v" || name == "t") {
            inValue_ = true;
        }
    }
    void end() override {
        inValue_ = false;
        if (cell_.depth == depth_--) {
            store();
            cell_ = Cell{};
        }
    }
    void text(std::string_view piece) override {
        if (!inValue_ || cell_.depth == 0) return;
        budget_.text(piece.size());
        cell_.value.append(piece);
    }

    CellGrid grid{};

  private:
    struct Cell {
        std::size_t column = 0;
        std::string type{};
        int style = 0;
        int depth = 0;  // of the cell's element; 0 while no cell is open
        std::string value{};
    };

    void store() {
        CellRow& cells = grid.back();
        if (cells.size() <= cell_.column) {
            budget_.cells(cell_.column + 1 - cells.size());
            cells.resize(cell_.column + 1);
        }
        std::string text = cellText();
        if (cell_.type == "s") budget_.text(text.size());
        cells[cell_.column] = std::move(text);
    }

    std::string cellText() const {
        const std::string& value = cell_.value;
        if (cell_.type == "s") {
            const std::size_t index = numberOr(value, SIZE_MAX);
            return index < book_.strings.size() ? book_.strings[index] : std::string();
        }
        if (cell_.type == "inlineStr" || cell_.type == "str" || cell_.type == "b" ||
            cell_.type == "e" || value.empty())
            return value;
        double number = 0;
        const auto [end, error] =
            std::from_chars(value.data(), value.data() + value.size(), number);
        if (error != std::errc() || end != value.data() + value.size()) return value;
        if (book_.dates.contains(cell_.style)) return spreadsheetDateText(number);
        return spreadsheetNumberText(number);
    }

    const Workbook& book_;
    ReadingBudget& budget_;
    Cell cell_{};
    int depth_ = 0;
    bool inData_ = false, inValue_ = false;
};

CellGrid sheetGrid(std::string_view xml, const Workbook& book, ReadingBudget& budget) {
    SheetCells sheet(book, budget);
    streamXml(xml, sheet);
    return std::move(sheet.grid);
}

// The workbook's sheets, name and part, in workbook order.
std::vector<std::pair<std::string, std::string>> sheetParts(const Package& archive) {
    const XmlElement workbook = parseXml(readPart(archive, "xl/workbook.xml"));
    std::map<std::string, std::string> targets;
    const std::string relations = readPart(archive, "xl/_rels/workbook.xml.rels");
    if (!relations.empty())
        for (const XmlElement& relation : parseXml(relations).children)
            targets[relation.attribute("Id")] = relation.attribute("Target");
    std::vector<std::pair<std::string, std::string>> parts;
    const XmlElement* sheets = workbook.child("sheets");
    if (!sheets) throw StatementError(kNotAWorkbook);
    for (const XmlElement& sheet : sheets->children) {
        std::string target = targets[sheet.attribute("id")];
        if (target.starts_with("/"))
            target.erase(0, 1);
        else
            target = "xl/" + target;
        parts.emplace_back(sheet.attribute("name"), target);
    }
    return parts;
}

}  // namespace

std::string spreadsheetDateText(double serial) {
    // Only days of the statements' years: far from 1900, where the spreadsheets' own calendar
    // counts a 29 February that never was, and from day numbers no statement has.
    constexpr int kUnixEpochSerial = 25569;
    if (!(serial >= kUnixEpochSerial && serial < kUnixEpochSerial + 40000.0))
        return spreadsheetNumberText(serial);
    const support::Date date = *support::Date::fromYmd(1970, 1, 1) +
                               (static_cast<int>(std::floor(serial)) - kUnixEpochSerial);
    return isStatementDay(date) ? date.toText() : spreadsheetNumberText(serial);
}

std::string spreadsheetNumberText(double value) {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    std::string out(text, error == std::errc() ? end : text);
    for (char& c : out)
        if (c == '.') c = ',';
    return out;
}

std::vector<std::pair<std::string, CellGrid>> readXlsxSheets(std::string_view bytes) {
    const Package archive = openPackage(bytes);
    if (readPart(archive, "xl/workbook.xml").empty()) throw StatementError(kNotAWorkbook);
    ReadingBudget budget;
    const Workbook book{sharedStrings(archive, budget), dateStyles(archive)};
    std::vector<std::pair<std::string, CellGrid>> sheets;
    std::set<std::string> partsRead;
    for (const auto& [name, part] : sheetParts(archive)) {
        // One part named by many sheets would be read again for each.
        if (!partsRead.insert(part).second) throw StatementError(kNotAWorkbook);
        const std::string xml = readPart(archive, part);
        if (xml.empty()) continue;
        sheets.emplace_back(name, sheetGrid(xml, book, budget));
    }
    return sheets;
}

}  // namespace zup::statements
