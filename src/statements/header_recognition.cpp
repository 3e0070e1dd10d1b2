/*
 * Finds the header row of a statement sheet and the role of each column under it. Each of the
 * first kHeaderSearchRows rows with at least three filled cells is tried, first joined with a
 * caption row under it, then alone. Captions go through captionMeaning. A caption with two
 * meanings is settled by what the next kSampleRows rows hold in that column. RoleChoice keeps the
 * strongest column per role, and a header counts only with a booking, a description and a figure
 * column. ibanAbove searches the rows above the header for one IBAN that passes support::ISIBAN.
 */
#include "statements/header_recognition.h"

#include <algorithm>

#include "statements/bank_layouts.h"
#include "statements/caption_roles.h"
#include "statements/cell_values.h"
#include "statements/column_mapping.h"
#include "support/iban.h"
#include "support/text.h"

namespace zup::statements {

namespace {

// The rows under a header that tell what its columns hold: enough for any real layout, few
// enough that a header is found at once in a sheet of a hundred thousand rows.
constexpr std::size_t kSampleRows = 200;

// A cell readable in either day order counts as a date, since the sheet's order is not yet known
// here.
bool isDateCell(std::string_view cell) {
    return readDate(cell, DateOrder::DayFirst) || readDate(cell, DateOrder::MonthFirst);
}

// A cell that reads as a date never counts as a figure, whatever readAmount would make of it.
bool isFigureCell(std::string_view cell) {
    return !isDateCell(cell) &&
           (readAmount(cell, DecimalMark::Comma) || readAmount(cell, DecimalMark::Point));
}

bool isCurrencyCode(std::string_view cell) {
    return cell.size() == 3 &&
           std::all_of(cell.begin(), cell.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// What the cells of a column hold, over the rows under a header.
struct ColumnContent {
    std::size_t filled = 0, dates = 0, codes = 0;

    // Strict majority of filled cells: 3 dates of 6 is not mostly, 4 of 6 is. With nothing filled
    // both are false.
    bool mostlyDates() const { return dates * 2 > filled; }
    bool mostlyCodes() const { return codes * 2 > filled; }
};

std::vector<ColumnContent> contentFrom(const CellGrid& grid, std::size_t firstRow,
                                       std::size_t columns) {
    std::vector<ColumnContent> content(columns);
    // Only up to kSampleRows rows under the header are read. Cells beyond the caption count, or
    // missing from a short row, are not counted.
    const std::size_t end = std::min(grid.size(), firstRow + kSampleRows);
    for (std::size_t r = firstRow; r < end; ++r) {
        for (std::size_t c = 0; c < columns && c < grid[r].size(); ++c) {
            const std::string_view cell = support::trimmed(grid[r][c]);
            if (cell.empty()) continue;
            ++content[c].filled;
            if (isDateCell(cell)) ++content[c].dates;
            if (isCurrencyCode(cell)) ++content[c].codes;
        }
    }
    return content;
}

// A caption's meaning with what its column holds settling a caption of two meanings.
CaptionMeaning settled(CaptionMeaning meaning, const ColumnContent& content) {
    switch (meaning.role) {
        case CaptionRole::DateOrText:
            return content.mostlyDates()
                       ? CaptionMeaning{CaptionRole::Booking, 2}
                       : CaptionMeaning{CaptionRole::Description, kOtherDescription};
        case CaptionRole::ValueOrCurrency:
            // Codes are tested before dates. An empty column is taken as a value date. A column
            // mostly of neither kind gets a default-constructed meaning instead of either role.
            if (content.filled > 0 && content.mostlyCodes()) return {CaptionRole::Currency, 0};
            if (content.filled == 0 || content.mostlyDates()) return {CaptionRole::ValueDate, 0};
            return {};
        default:
            return meaning;
    }
}

// The strongest column of each role, the first of equals.
class RoleChoice {
  public:
    void offer(CaptionMeaning meaning, int column) {
        if (meaning.role == CaptionRole::Description) {
            descriptions_.push_back({meaning.rank, column});
            return;
        }
        Best& best = best_[static_cast<std::size_t>(meaning.role)];
        // Strict comparison keeps the leftmost of equal ranks. An empty slot takes any offer,
        // whatever its rank.
        if (best.column == kNoColumn || meaning.rank > best.rank) best = {meaning.rank, column};
    }

    int column(CaptionRole role) const { return best_[static_cast<std::size_t>(role)].column; }
    int rank(CaptionRole role) const { return best_[static_cast<std::size_t>(role)].rank; }

    std::vector<int> descriptions() const {
        // Highest rank first; stable_sort keeps left-to-right order among equal ranks.
        std::vector<Best> ordered = descriptions_;
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const Best& a, const Best& b) { return a.rank > b.rank; });
        std::vector<int> columns;
        for (const Best& best : ordered)
            columns.push_back(best.column);
        return columns;
    }

  private:
    struct Best {
        int rank = 0;
        int column = kNoColumn;
    };
    // Indexed by the role's enumerator value, one slot for each role up to Balance.
    Best best_[static_cast<std::size_t>(CaptionRole::Balance) + 1]{};
    std::vector<Best> descriptions_{};
};

std::optional<StatementColumns> columnsOf(const CellRow& captions,
                                          const std::vector<ColumnContent>& content) {
    RoleChoice choice;
    for (std::size_t c = 0; c < captions.size(); ++c) {
        const CaptionMeaning meaning = settled(captionMeaning(captions[c]), content[c]);
        if (meaning.role != CaptionRole::None) choice.offer(meaning, static_cast<int>(c));
    }
    StatementColumns columns;
    columns.booking = choice.column(CaptionRole::Booking);
    columns.valueDate = choice.column(CaptionRole::ValueDate);
    columns.descriptions = choice.descriptions();
    columns.credit = choice.column(CaptionRole::Credit);
    columns.debit = choice.column(CaptionRole::Debit);
    // Money in and out in columns of their own say more than an amount beside them.
    if (columns.credit == kNoColumn || columns.debit == kNoColumn)
        columns.amount = choice.column(CaptionRole::Amount);
    // A credit and debit pair wins over an amount column. Otherwise the amount column, if any,
    // clears a lone credit or debit. Example: captions Amount and Credit only give the Amount
    // column alone. With no amount, a lone credit column stays.
    if (columns.amount != kNoColumn) columns.credit = columns.debit = kNoColumn;
    // When the amount column's rank is kNetAmount, no fee column is set, so RowReader subtracts no
    // fee from that amount.
    if (columns.amount == kNoColumn || choice.rank(CaptionRole::Amount) != kNetAmount)
        columns.fee = choice.column(CaptionRole::Fee);
    columns.status = choice.column(CaptionRole::Status);
    columns.currency = choice.column(CaptionRole::Currency);
    const bool figures =
        columns.amount != kNoColumn || columns.credit != kNoColumn || columns.debit != kNoColumn;
    // Without a booking day, a description and some figure column, the row is not taken as a
    // header.
    if (columns.booking == kNoColumn || columns.descriptions.empty() || !figures)
        return std::nullopt;
    return columns;
}

std::size_t filledCells(const CellRow& row) {
    return static_cast<std::size_t>(std::count_if(
        row.begin(), row.end(), [](const auto& cell) { return !support::trimmed(cell).empty(); }));
}

// A second caption row under the first ("Operaz." under "Data"): words only, no date or figure.
bool continuesCaptions(const CellRow& row) {
    // A second caption row needs at least one filled cell and no cell that reads as a date or a
    // figure.
    return filledCells(row) > 0 && std::none_of(row.begin(), row.end(), [](const auto& cell) {
               const std::string_view text = support::trimmed(cell);
               return isDateCell(text) || isFigureCell(text);
           });
}

std::optional<RecognisedHeader> headerAt(const CellGrid& grid, std::size_t row, std::size_t rows) {
    // Two caption rows are joined column by column, and the column contents are sampled from the
    // first row under both.
    const CellRow captions = rows == 1 ? grid[row] : joinedCaptions(grid[row], grid[row + 1]);
    const auto columns = columnsOf(captions, contentFrom(grid, row + rows, captions.size()));
    if (!columns) return std::nullopt;
    std::string name = bankOf(captions);
    if (name.empty()) name = kRecognisedLayoutName;
    return RecognisedHeader{row, rows, *columns, name};
}

// "IT60...": a country's two letters and two check digits.
bool startsLikeIban(std::string_view text) {
    const auto letter = [](char c) { return c >= 'A' && c <= 'Z'; };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Reads four characters unchecked. ibanAbove calls it only where at least kIbanLength
    // characters remain from `at`.
    return letter(text[0]) && letter(text[1]) && digit(text[2]) && digit(text[3]);
}

}  // namespace

// Example: "Data" over "Operaz." gives "Data Operaz.". A column with one part keeps it as is, and
// the result is as wide as the wider row.
CellRow joinedCaptions(const CellRow& top, const CellRow& bottom) {
    CellRow joined(std::max(top.size(), bottom.size()));
    for (std::size_t c = 0; c < joined.size(); ++c) {
        const std::string_view upper = c < top.size() ? support::trimmed(top[c]) : "";
        const std::string_view lower = c < bottom.size() ? support::trimmed(bottom[c]) : "";
        joined[c] = std::string(upper);
        if (!upper.empty() && !lower.empty()) joined[c] += ' ';
        joined[c] += lower;
    }
    return joined;
}

std::optional<RecognisedHeader> recogniseHeader(const CellGrid& grid) {
    for (std::size_t r = 0; r < grid.size() && r < kHeaderSearchRows; ++r) {
        // Rows of fewer than three filled cells are skipped, as columnsOf needs three distinct
        // columns: booking, description and a figure.
        if (filledCells(grid[r]) < 3) continue;
        // The two-row reading is tried first; when it fails, the top row alone is tried.
        if (r + 1 < grid.size() && continuesCaptions(grid[r + 1]))
            if (auto joined = headerAt(grid, r, 2)) return joined;
        if (auto header = headerAt(grid, r, 1)) return header;
    }
    return std::nullopt;
}

std::string ibanAbove(const CellGrid& grid, std::size_t headerRow) {
    constexpr std::size_t kIbanLength = 27;
    constexpr std::size_t kLongestCell = 200;  // "IBAN: ..." with a caption around it
    std::string found;
    // Cells are upper-cased with blanks removed, so an IBAN written in spaced groups or lower case
    // still matches.
    for (std::size_t r = 0; r < headerRow && r < grid.size(); ++r) {
        for (const std::string& cell : grid[r]) {
            std::string packed;
            for (const char c : cell)
                if (c != ' ') packed += support::upperAscii(c);
            // Start positions are limited to the first kLongestCell characters of each packed
            // cell.
            for (std::size_t at = 0; at + kIbanLength <= packed.size() && at < kLongestCell; ++at) {
                if (!startsLikeIban(std::string_view(packed).substr(at))) continue;
                const std::string candidate = packed.substr(at, kIbanLength);
                if (!support::ISIBAN(candidate)) continue;
                // Two different valid IBANs above the header give empty, since the account cannot
                // be told. The same one repeated is kept.
                if (!found.empty() && found != candidate) return {};
                found = candidate;
            }
        }
    }
    return found;
}

}  // namespace zup::statements
