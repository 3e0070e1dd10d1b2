#include "statements/xlsx_reader.h"

#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "statements/statement_error.h"
#include "statements/xml_tree.h"
#include "statements/zip_library.h"
#include "support/date.h"

namespace zup::statements {

namespace {

// No part of a statement's workbook comes near this once unpacked; a larger one is a zip bomb.
constexpr zip_uint64_t kLargestPart = 256 * 1024 * 1024;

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

std::vector<std::string> sharedStrings(const Package& archive) {
    std::vector<std::string> strings;
    const std::string part = readPart(archive, "xl/sharedStrings.xml");
    if (part.empty()) return strings;
    const XmlElement table = parseXml(part);
    for (const XmlElement& item : table.children) {
        if (item.name != "si") continue;
        std::vector<const XmlElement*> runs;
        item.collect("t", runs);
        std::string text = item.textAt({"t"});
        if (!item.child("t"))
            for (const XmlElement* run : runs)
                text += run->text;
        strings.push_back(std::move(text));
    }
    return strings;
}

// A number format shows a date when its code has day, month or year letters outside quoted
// text and brackets (colours, conditions, elapsed time).
bool isDateCode(std::string_view code) {
    bool quoted = false, bracket = false;
    for (const char c : code) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '[') bracket = true;
        if (c == ']') bracket = false;
        if (bracket) continue;
        if (c == 'd' || c == 'D' || c == 'y' || c == 'Y') return true;
    }
    return false;
}

bool isBuiltInDate(int id) {
    return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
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
            if (isDateCode(format.attribute("formatCode")))
                dateFormats.insert(std::atoi(format.attribute("numFmtId").c_str()));
    if (const XmlElement* cellStyles = sheet.child("cellXfs")) {
        int index = 0;
        for (const XmlElement& style : cellStyles->children) {
            if (style.name != "xf") continue;
            const int format = std::atoi(style.attribute("numFmtId").c_str());
            if (isBuiltInDate(format) || dateFormats.contains(format)) styles.insert(index);
            ++index;
        }
    }
    return styles;
}

// "C12" is column 2 (from 0).
std::size_t columnOf(std::string_view reference) {
    std::size_t column = 0;
    for (const char c : reference) {
        if (c < 'A' || c > 'Z') break;
        column = column * 26 + static_cast<std::size_t>(c - 'A' + 1);
    }
    return column == 0 ? 0 : column - 1;
}

struct Workbook {
    std::vector<std::string> strings;
    std::set<int> dates;
};

std::string cellText(const XmlElement& cell, const Workbook& book) {
    const std::string type = cell.attribute("t");
    const std::string value = cell.textAt({"v"});
    if (type == "s") {
        const std::size_t index = static_cast<std::size_t>(std::atol(value.c_str()));
        return index < book.strings.size() ? book.strings[index] : std::string();
    }
    if (type == "inlineStr") {
        std::vector<const XmlElement*> runs;
        cell.collect("t", runs);
        std::string text;
        for (const XmlElement* run : runs)
            text += run->text;
        return text;
    }
    if (type == "str" || type == "b" || type == "e" || value.empty()) return value;
    double number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size()) return value;
    if (book.dates.contains(std::atoi(cell.attribute("s").c_str())))
        return spreadsheetDateText(number);
    return spreadsheetNumberText(number);
}

CellGrid sheetGrid(const XmlElement& sheet, const Workbook& book) {
    CellGrid grid;
    const XmlElement* data = sheet.child("sheetData");
    if (!data) return grid;
    for (const XmlElement& row : data->children) {
        if (row.name != "row") continue;
        CellRow& cells = grid.emplace_back();
        for (const XmlElement& cell : row.children) {
            if (cell.name != "c") continue;
            const std::size_t column = columnOf(cell.attribute("r"));
            // A sheet with a column past any statement's is damaged or hostile.
            if (column > 1000) throw StatementError(kNotAWorkbook);
            if (cells.size() <= column) cells.resize(column + 1);
            cells[column] = cellText(cell, book);
        }
    }
    return grid;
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
    // Day 1 is 01/01/1900, day 2958465 is 31/12/9999; anything else is no day.
    if (!(serial >= 1 && serial < 2958466)) return spreadsheetNumberText(serial);
    constexpr int kUnixEpochSerial = 25569;
    const support::Date date = *support::Date::fromYmd(1970, 1, 1) +
                               (static_cast<int>(std::floor(serial)) - kUnixEpochSerial);
    return date.toText();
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
    const Workbook book{sharedStrings(archive), dateStyles(archive)};
    std::vector<std::pair<std::string, CellGrid>> sheets;
    for (const auto& [name, part] : sheetParts(archive)) {
        const std::string xml = readPart(archive, part);
        if (xml.empty()) continue;
        sheets.emplace_back(name, sheetGrid(parseXml(xml), book));
    }
    return sheets;
}

}  // namespace zup::statements
