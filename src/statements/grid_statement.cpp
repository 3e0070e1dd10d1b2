#include "statements/grid_statement.h"

#include <algorithm>
#include <map>
#include <optional>

#include "statements/bank_layouts.h"
#include "statements/cell_values.h"
#include "statements/header_recognition.h"
#include "statements/row_phrases.h"
#include "statements/statement_error.h"
#include "support/text.h"

namespace zup::statements {

namespace {

std::string_view cellAt(const CellRow& row, int column) {
    if (column < 0 || static_cast<std::size_t>(column) >= row.size()) return {};
    return support::trimmed(row[static_cast<std::size_t>(column)]);
}

std::size_t filledCells(const CellRow& row) {
    std::size_t filled = 0;
    for (const std::string& cell : row)
        if (!support::trimmed(cell).empty()) ++filled;
    return filled;
}

// The row as the file writes it, on one line, short enough to show beside its reason.
std::string rowText(const CellRow& cells) {
    constexpr std::size_t kLongest = 120;
    std::string text;
    std::size_t last = cells.size();
    while (last > 0 && support::trimmed(cells[last - 1]).empty())
        --last;
    for (std::size_t c = 0; c < last; ++c) {
        if (c > 0) text += ';';
        text += collapsedBlanks(cells[c]);
    }
    if (text.size() <= kLongest) return text;
    std::size_t cut = kLongest;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;  // never inside a UTF-8 character
    return text.substr(0, cut) + "...";
}

// How the file writes its dates and figures, from the columns that hold them.
struct CellStyle {
    DateOrder dates = DateOrder::DayFirst;
    DecimalMark figures = DecimalMark::Comma;
};

CellStyle styleOf(const CellGrid& grid, std::size_t firstRow, const StatementColumns& columns) {
    std::vector<std::string_view> dates, figures;
    for (std::size_t r = firstRow; r < grid.size(); ++r) {
        dates.push_back(cellAt(grid[r], columns.booking));
        dates.push_back(cellAt(grid[r], columns.valueDate));
        for (const int column : {columns.amount, columns.credit, columns.debit, columns.fee})
            figures.push_back(cellAt(grid[r], column));
    }
    return {dateOrderOf(dates), decimalMarkOf(figures)};
}

class RowReader {
  public:
    RowReader(const StatementColumns& columns, CellStyle style)
        : columns_(columns), style_(style) {}

    // Whether a row has a booking day or a figure where a movement has them: a row of one cell
    // without is a title.
    bool holdsDateOrFigure(const CellRow& cells) const {
        if (readDate(cellAt(cells, columns_.booking), DateOrder::DayFirst)) return true;
        for (const int column : {columns_.amount, columns_.credit, columns_.debit})
            if (!cellAt(cells, column).empty()) return true;
        return false;
    }

    // Whether a row holds anything of a movement: a booking date or a figure.
    bool looksLikeMovement(const CellRow& cells) const {
        if (!cellAt(cells, columns_.booking).empty()) return true;
        for (const int column : {columns_.amount, columns_.credit, columns_.debit})
            if (!cellAt(cells, column).empty()) return true;
        return false;
    }

    StatementRow read(const CellRow& cells, bool pendingSection) const {
        StatementRow row;
        row.description = description(cells);
        row.text = rowText(cells);
        row.currency = currencyOf(cells);
        if (const auto kind = summaryKind(cells)) {
            row.kind = *kind;
            return row;
        }
        if (pendingSection || pendingStatus(cells)) row.kind = RowKind::Pending;
        const std::string_view booking = cellAt(cells, columns_.booking);
        const auto date = readDate(booking, style_.dates);
        if (!date)
            return unreadable(row, booking.empty() ? "data contabile mancante"
                                                   : "data contabile non leggibile: \"" +
                                                         std::string(booking) + "\"");
        row.booking = *date;
        const std::string_view value = cellAt(cells, columns_.valueDate);
        if (!value.empty()) {
            const auto valueDate = readDate(value, style_.dates);
            if (!valueDate)
                return unreadable(row, "data valuta non leggibile: \"" + std::string(value) + "\"");
            row.valueDate = *valueDate;
        }
        const auto amount = amountOf(cells);
        if (!amount) return unreadable(row, figureProblem(cells));
        row.amount = *amount;
        if (row.kind == RowKind::Booked && row.amount == Amount()) row.kind = RowKind::ZeroAmount;
        return row;
    }

    // The figure of a balance row as written, whichever column holds it: a bank states its
    // balance with its own sign, even in the column of money out.
    std::optional<Amount> balanceOf(const CellRow& cells) const {
        for (const int column : {columns_.amount, columns_.credit, columns_.debit})
            if (!cellAt(cells, column).empty())
                return readAmount(cellAt(cells, column), style_.figures);
        return std::nullopt;
    }

  private:
    // Balances and totals, however their phrase is placed: their figure is no movement.
    // A total's word only counts on a row with no booking day: "TOTAL ERG" on a dated row is a
    // payment at a filling station.
    std::optional<RowKind> summaryKind(const CellRow& cells) const {
        const bool dated = readDate(cellAt(cells, columns_.booking), style_.dates).has_value();
        for (const std::string& cell : cells) {
            const std::string_view text = support::trimmed(cell);
            if (isBalancePhrase(text)) return RowKind::Balance;
            if (!dated && isTotalPhrase(text)) return RowKind::Total;
        }
        return std::nullopt;
    }

    StatementRow unreadable(StatementRow& row, std::string problem) const {
        // A pending row stays pending: it would not be imported even if it could be read.
        if (row.kind == RowKind::Pending) return row;
        row.kind = RowKind::Unreadable;
        row.problem = std::move(problem);
        return row;
    }

    bool pendingStatus(const CellRow& cells) const {
        return columns_.status != kNoColumn && isPendingPhrase(cellAt(cells, columns_.status));
    }

    std::string currencyOf(const CellRow& cells) const {
        const std::string code = support::upperAscii(cellAt(cells, columns_.currency));
        return code.size() == 3 ? code : std::string();
    }

    std::string description(const CellRow& cells) const {
        for (const int column : columns_.descriptions) {
            const std::string_view text = cellAt(cells, column);
            if (!text.empty()) return collapsedBlanks(text);
        }
        return {};
    }

    std::string figureProblem(const CellRow& cells) const {
        for (const int column : {columns_.amount, columns_.credit, columns_.debit, columns_.fee}) {
            const std::string_view cell = cellAt(cells, column);
            if (!cell.empty() && !readAmount(cell, style_.figures))
                return amountProblem(cell, style_.figures);
        }
        return amountProblem("", style_.figures);
    }

    std::optional<Amount> figure(const CellRow& cells, int column) const {
        const std::string_view cell = cellAt(cells, column);
        if (cell.empty()) return Amount();
        return readAmount(cell, style_.figures);
    }

    // Money in and out in two columns: the column gives the sign, whatever the figure's own
    // (some banks write debits as negative figures, others as positive ones).
    std::optional<Amount> amountOf(const CellRow& cells) const {
        std::optional<Amount> amount;
        if (columns_.amount != kNoColumn) {
            if (cellAt(cells, columns_.amount).empty()) return std::nullopt;
            amount = figure(cells, columns_.amount);
            if (amount && columns_.reversed) amount = -*amount;
        } else {
            const auto credit = figure(cells, columns_.credit);
            const auto debit = figure(cells, columns_.debit);
            if (!credit || !debit) return std::nullopt;
            if (cellAt(cells, columns_.credit).empty() && cellAt(cells, columns_.debit).empty())
                return std::nullopt;
            amount = credit->abs() - debit->abs();
        }
        const auto fee = figure(cells, columns_.fee);
        if (!amount || !fee) return std::nullopt;
        return *amount - fee->abs();
    }

    const StatementColumns& columns_;
    CellStyle style_;
};

// A title over a part of the statement ("Operazioni non contabilizzate"): it says whether the
// rows under it are pending; nothing when the row says nothing about it.
std::optional<bool> sectionTitle(const CellRow& row) {
    for (const std::string& cell : row) {
        if (isPendingPhrase(cell)) return true;
        if (containsWithoutCase(cell, "contabilizzat")) return false;
    }
    return std::nullopt;
}

// "Saldo finale", "Saldo contabile finale": the balance the statement closes with.
bool isClosingRow(const CellRow& row) {
    return std::any_of(row.begin(), row.end(), [](const std::string& cell) {
        const std::string_view text = support::trimmed(cell);
        return isBalancePhrase(text) && containsWithoutCase(text, "finale");
    });
}

// Rows under the last movement that carry a figure but no booking date are totals of what is
// above them, whatever their words.
void markTrailingTotals(std::vector<StatementRow>& rows, const std::vector<bool>& dateless) {
    for (std::size_t i = rows.size(); i-- > 0;) {
        StatementRow& row = rows[i];
        if (row.kind == RowKind::Balance || row.kind == RowKind::Total) continue;
        if (row.kind != RowKind::Unreadable || !dateless[i]) return;
        row.kind = RowKind::Total;
        row.problem.clear();
    }
}

// The statement's currency is the one most of its booked rows name; rows in another are not
// the account's money.
void settleCurrency(Statement& statement) {
    std::map<std::string, std::size_t> counts;
    for (const StatementRow& row : statement.rows)
        if (row.kind == RowKind::Booked && !row.currency.empty()) ++counts[row.currency];
    if (counts.empty()) return;
    statement.currency = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                             return a.second < b.second;
                         })->first;
    for (StatementRow& row : statement.rows)
        if (row.kind == RowKind::Booked && !row.currency.empty() &&
            row.currency != statement.currency)
            row.kind = RowKind::OtherCurrency;
}

// The rows from `firstRow` on, read by `reader`: blank rows, repeated header rows and rows with
// nothing of a movement are left out, as are title rows (one cell), which switch to the pending
// rows at a title naming the operations "non contabilizzate" and back at one naming them
// "contabilizzate".
template <typename IsHeader>
Statement rowsFrom(const CellGrid& grid, std::size_t firstRow, const RowReader& reader,
                   int bookingColumn, IsHeader isHeader) {
    Statement statement;
    std::vector<bool> dateless;
    bool pendingSection = false;
    for (std::size_t r = firstRow; r < grid.size(); ++r) {
        const CellRow& cells = grid[r];
        const std::size_t filled = filledCells(cells);
        if (filled == 0 || isHeader(cells)) continue;
        if (filled == 1 && !reader.holdsDateOrFigure(cells)) {
            if (const auto pending = sectionTitle(cells)) pendingSection = *pending;
            continue;
        }
        StatementRow row = reader.read(cells, pendingSection);
        if (row.kind == RowKind::Unreadable && !reader.looksLikeMovement(cells)) continue;
        if (row.kind == RowKind::Balance && !pendingSection && isClosingRow(cells))
            statement.closingBalance = reader.balanceOf(cells);
        row.line = static_cast<int>(r) + 1;
        dateless.push_back(cellAt(cells, bookingColumn).empty());
        statement.rows.push_back(std::move(row));
    }
    markTrailingTotals(statement.rows, dateless);
    settleCurrency(statement);
    return statement;
}

StatementColumns columnsOf(const ColumnMapping& mapping) {
    StatementColumns columns;
    for (std::size_t c = 0; c < mapping.roles.size(); ++c) {
        const int column = static_cast<int>(c);
        switch (mapping.roles[c]) {
            case ColumnRole::Booking:
                columns.booking = column;
                break;
            case ColumnRole::ValueDate:
                columns.valueDate = column;
                break;
            case ColumnRole::Description:
                columns.descriptions.push_back(column);
                break;
            case ColumnRole::AmountReversed:
                columns.reversed = true;
                columns.amount = column;
                break;
            case ColumnRole::Amount:
                columns.amount = column;
                break;
            case ColumnRole::Credit:
                columns.credit = column;
                break;
            case ColumnRole::Debit:
                columns.debit = column;
                break;
            case ColumnRole::Status:
                columns.status = column;
                break;
            case ColumnRole::Fee:
                columns.fee = column;
                break;
            case ColumnRole::Ignored:
            default:
                break;
        }
    }
    return columns;
}

}  // namespace

Statement statementFromGrid(const CellGrid& grid, const ColumnMapping& mapping) {
    const auto firstRow = firstRowOf(grid, mapping);
    if (!firstRow) throw StatementError(kUnknownLayoutMessage);
    const StatementColumns columns = columnsOf(mapping);
    const RowReader reader(columns, {mapping.dates, mapping.figures});
    const std::string header = mapping.headerKey;
    Statement statement = rowsFrom(
        grid, *firstRow, reader, columns.booking,
        [&](const CellRow& cells) { return !mapping.headerless() && headerKey(cells) == header; });
    statement.layout = kMappedLayoutName;
    if (!mapping.headerless()) statement.iban = ibanAbove(grid, *firstRow - 1);
    return statement;
}

Statement statementFromGrid(const CellGrid& grid) {
    const auto header = recogniseHeader(grid);
    if (!header) throw StatementError(kUnknownLayoutMessage);
    const std::size_t firstRow = header->row + header->rows;
    const RowReader reader(header->columns, styleOf(grid, firstRow, header->columns));
    const std::string top = headerKey(grid[header->row]);
    const std::string second = header->rows == 2 ? headerKey(grid[header->row + 1]) : "";
    Statement statement =
        rowsFrom(grid, firstRow, reader, header->columns.booking, [&](const CellRow& cells) {
            const std::string key = headerKey(cells);
            return key == top || (!second.empty() && key == second);
        });
    statement.layout = header->name;
    statement.iban = ibanAbove(grid, header->row);
    return statement;
}

std::string statementTitle(const std::string& layout) {
    return layout == kMappedLayoutName ? std::string("Estratto conto con ") + kMappedLayoutName
                                       : "Estratto conto " + layout;
}

}  // namespace zup::statements
