/*
 * Stores, and later finds again, the column roles a user gave for a statement that no bank layout
 * reads. A mapping is keyed by a hash of its header captions, or, for a file without captions, by
 * a "#"-marked shape of its first row. likelyHeaderRow guesses where the captions are. mappingOf
 * derives the date order and decimal mark from the cells of the chosen columns, and keepMapping
 * writes the result where mappingsFrom reads it back. firstRowOf uses the same keys to find where
 * a known file's movements begin.
 */
#include "statements/column_mapping.h"

#include <algorithm>

#include "statements/bank_layouts.h"
#include "statements/import_memory.h"
#include "support/text.h"

namespace zup::statements {

namespace {

// Each role's settings letter and command-line word. Every lookup here scans this table, so
// letters and words must stay distinct for a mapping to read back as written.
struct RoleName {
    ColumnRole role;
    char letter;       // in the settings file
    const char* word;  // on the command line
};

constexpr RoleName kRoleNames[] = {
    {ColumnRole::Ignored, '-', "-"},        {ColumnRole::Booking, 'D', "data"},
    {ColumnRole::ValueDate, 'V', "valuta"}, {ColumnRole::Description, 'T', "descrizione"},
    {ColumnRole::Amount, 'I', "importo"},   {ColumnRole::AmountReversed, 'R', "importo-inverso"},
    {ColumnRole::Credit, 'E', "entrate"},   {ColumnRole::Debit, 'U', "uscite"},
    {ColumnRole::Status, 'S', "stato"},     {ColumnRole::Fee, 'C', "commissione"},
};

// A shape key cannot be a caption hash, which is hexadecimal digits only.
constexpr char kShapeMark = '#';

// Empty parts are kept: "a;;b" gives three parts, and an empty text gives one empty part. At the
// last part end is npos, so substr takes the rest.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::optional<ColumnRole> roleOfLetter(char letter) {
    for (const RoleName& name : kRoleNames)
        if (name.letter == letter) return name.role;
    return std::nullopt;
}

char letterOf(ColumnRole role) {
    for (const RoleName& name : kRoleNames)
        if (name.role == role) return name.letter;
    return '-';
}

std::size_t countOf(const std::vector<ColumnRole>& roles, ColumnRole role) {
    return static_cast<std::size_t>(std::count(roles.begin(), roles.end(), role));
}

std::size_t filledCells(const CellRow& row) {
    return static_cast<std::size_t>(std::count_if(
        row.begin(), row.end(), [](const auto& cell) { return !support::trimmed(cell).empty(); }));
}

bool hasDate(const CellRow& row) {
    return std::any_of(row.begin(), row.end(), [](const std::string& cell) {
        const std::string_view text = support::trimmed(cell);
        // Both orders are tried, so "12/31/2026" counts as a date.
        return readDate(text, DateOrder::DayFirst) || readDate(text, DateOrder::MonthFirst);
    });
}

bool hasFigure(const CellRow& row) {
    return std::any_of(row.begin(), row.end(), [](const std::string& cell) {
        const std::string_view text = support::trimmed(cell);
        // A cell that reads as a date is not a figure: "46035" is a spreadsheet day, not an
        // amount.
        return !text.empty() && !readDate(text, DateOrder::DayFirst) &&
               (readAmount(text, DecimalMark::Comma) || readAmount(text, DecimalMark::Point));
    });
}

std::string mappingKey(const std::string& headerKey) {
    return "T" + headerKey;
}

std::optional<ColumnMapping> mappingFrom(const std::string& key, const std::string& value) {
    const auto parts = split(value, ';');
    // The key must be "T" or "t" followed by something, and the value must have exactly three
    // fields.
    if (key.size() < 2 || (key[0] != 'T' && key[0] != 't') || parts.size() != 3)
        return std::nullopt;
    if (parts[1] != "G" && parts[1] != "M") return std::nullopt;
    if (parts[2] != "," && parts[2] != ".") return std::nullopt;
    ColumnMapping mapping;
    mapping.headerKey = key.substr(1);
    // Each letter gives the role of one column in turn. An unknown letter drops the whole line,
    // and so do roles that problem() rejects.
    for (const char letter : parts[0]) {
        const auto role = roleOfLetter(letter);
        if (!role) return std::nullopt;
        mapping.roles.push_back(*role);
    }
    mapping.dates = parts[1] == "M" ? DateOrder::MonthFirst : DateOrder::DayFirst;
    mapping.figures = parts[2] == "." ? DecimalMark::Point : DecimalMark::Comma;
    if (mapping.problem()) return std::nullopt;
    return mapping;
}

}  // namespace

ColumnRole ColumnMapping::roleOf(std::size_t column) const {
    return column < roles.size() ? roles[column] : ColumnRole::Ignored;
}

std::optional<std::string> ColumnMapping::problem() const {
    if (countOf(roles, ColumnRole::Booking) != 1)
        return "Indicare una e una sola colonna con la data contabile.";
    if (countOf(roles, ColumnRole::ValueDate) > 1)
        return "Indicare al più una colonna con la data valuta.";
    if (countOf(roles, ColumnRole::Description) == 0)
        return "Indicare almeno una colonna con la descrizione.";
    const std::size_t amounts =
        countOf(roles, ColumnRole::Amount) + countOf(roles, ColumnRole::AmountReversed);
    const std::size_t credits = countOf(roles, ColumnRole::Credit);
    const std::size_t debits = countOf(roles, ColumnRole::Debit);
    // Accepts exactly one amount column with no credit or debit column, or no amount column with
    // at most one credit and one debit column. A lone credit column passes; an amount column plus
    // a credit column is refused.
    if (amounts > 1 || credits > 1 || debits > 1 || (amounts == 1) == (credits + debits > 0) ||
        amounts + credits + debits == 0)
        return "Indicare una colonna con l'importo, oppure le colonne delle entrate e delle "
               "uscite.";
    if (countOf(roles, ColumnRole::Status) > 1) return "Indicare al più una colonna con lo stato.";
    if (countOf(roles, ColumnRole::Fee) > 1)
        return "Indicare al più una colonna con la commissione.";
    return std::nullopt;
}

bool ColumnMapping::headerless() const {
    return !headerKey.empty() && headerKey.front() == kShapeMark;
}

std::string shapeKey(const CellRow& row) {
    // One letter per cell, tested in this order: '-' empty, 'D' date, 'N' figure, 'T' anything
    // else. Trailing '-' are dropped. The row "13/01/2026", "Bonifico", "-12,50", "" gives "#DTN".
    std::string key(1, kShapeMark);
    for (const std::string& cell : row) {
        const std::string_view text = support::trimmed(cell);
        key += text.empty() ? '-' : hasDate({cell}) ? 'D' : hasFigure({cell}) ? 'N' : 'T';
    }
    while (key.size() > 1 && key.back() == '-')
        key.pop_back();
    return key;
}

std::string headerKey(const CellRow& row) {
    std::vector<std::string> captions;
    for (const std::string& cell : row)
        captions.push_back(captionKey(cell));
    while (!captions.empty() && captions.back().empty())
        captions.pop_back();
    std::string joined;
    for (const std::string& caption : captions)
        joined += caption + '\x1F';
    return stableHash(joined);
}

std::optional<std::size_t> headerRowOf(const CellGrid& grid, const ColumnMapping& mapping) {
    for (std::size_t r = 0; r < grid.size() && r < kHeaderSearchRows; ++r)
        if (filledCells(grid[r]) > 0 && headerKey(grid[r]) == mapping.headerKey) return r;
    return std::nullopt;
}

std::optional<std::size_t> firstRowOf(const CellGrid& grid, const ColumnMapping& mapping) {
    if (mapping.headerless()) {
        // A file without captions matches only when its very first row has the recorded shape.
        if (grid.empty() || shapeKey(grid.front()) != mapping.headerKey) return std::nullopt;
        return 0;
    }
    const auto header = headerRowOf(grid, mapping);
    if (!header) return std::nullopt;
    return *header + 1;
}

std::size_t likelyHeaderRow(const CellGrid& grid) {
    // A first row that already holds a date and a figure is a movement, so there is no header.
    if (!grid.empty() && hasDate(grid.front()) && hasFigure(grid.front())) return kNoHeaderRow;
    for (std::size_t r = 0; r + 1 < grid.size() && r < kHeaderSearchRows; ++r)
        if (filledCells(grid[r]) >= 3 && !hasDate(grid[r]) && hasDate(grid[r + 1]) &&
            hasFigure(grid[r + 1]))
            return r;
    return 0;
}

ColumnMapping mappingOf(const CellGrid& grid, std::size_t headerRow,
                        std::vector<ColumnRole> roles) {
    ColumnMapping mapping;
    const bool headerless = headerRow == kNoHeaderRow;
    if (headerless)
        mapping.headerKey = shapeKey(grid.empty() ? CellRow() : grid.front());
    else
        mapping.headerKey = headerRow < grid.size() ? headerKey(grid[headerRow]) : headerKey({});
    mapping.roles = std::move(roles);
    std::vector<std::string_view> dates, figures;
    // All cells of the date columns are pooled, and so are those of the figure columns, so
    // evidence from one column settles the order or mark for all.
    for (std::size_t r = headerless ? 0 : headerRow + 1; r < grid.size(); ++r) {
        for (std::size_t c = 0; c < grid[r].size(); ++c) {
            switch (mapping.roleOf(c)) {
                case ColumnRole::Booking:
                case ColumnRole::ValueDate:
                    dates.push_back(support::trimmed(grid[r][c]));
                    break;
                case ColumnRole::Amount:
                case ColumnRole::AmountReversed:
                case ColumnRole::Credit:
                case ColumnRole::Debit:
                case ColumnRole::Fee:
                    figures.push_back(support::trimmed(grid[r][c]));
                    break;
                default:
                    break;
            }
        }
    }
    mapping.dates = dateOrderOf(dates);
    mapping.figures = decimalMarkOf(figures);
    return mapping;
}

std::optional<std::vector<ColumnRole>> rolesFromWords(std::string_view words) {
    std::vector<ColumnRole> roles;
    // Words are trimmed and compared without regard to case. Any unknown word refuses the whole
    // list.
    for (const std::string& word : split(words, ',')) {
        const std::string_view wanted = support::trimmed(word);
        const auto found = std::find_if(
            std::begin(kRoleNames), std::end(kRoleNames),
            [&](const RoleName& name) { return support::sameTextIgnoringCase(wanted, name.word); });
        if (found == std::end(kRoleNames)) return std::nullopt;
        roles.push_back(found->role);
    }
    return roles;
}

const char* roleWord(ColumnRole role) {
    for (const RoleName& name : kRoleNames)
        if (name.role == role) return name.word;
    return "-";
}

std::vector<ColumnMapping> mappingsFrom(const support::IniDocument& settings) {
    std::vector<ColumnMapping> mappings;
    // Entries that mappingFrom cannot read are skipped without notice.
    for (const auto& [key, value] : settings.entries(kMappingSection))
        if (auto mapping = mappingFrom(key, value)) mappings.push_back(std::move(*mapping));
    return mappings;
}

void keepMapping(support::IniDocument& settings, const ColumnMapping& mapping) {
    // Writes the same three fields that mappingFrom reads back, under "T" followed by the header
    // key.
    std::string value;
    for (const ColumnRole role : mapping.roles)
        value += letterOf(role);
    value += mapping.dates == DateOrder::MonthFirst ? ";M" : ";G";
    value += mapping.figures == DecimalMark::Point ? ";." : ";,";
    settings.set(kMappingSection, mappingKey(mapping.headerKey), value);
}

}  // namespace zup::statements
