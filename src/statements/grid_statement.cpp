#include "statements/grid_statement.h"

#include <algorithm>
#include <optional>

#include "statements/cell_values.h"
#include "statements/statement_error.h"
#include "support/text.h"

namespace zup::statements {

namespace {

constexpr int kNoColumn = -1;

struct Columns {
    int booking = kNoColumn, valueDate = kNoColumn, amount = kNoColumn, credit = kNoColumn,
        debit = kNoColumn, fee = kNoColumn, state = kNoColumn, reference = kNoColumn;
    std::vector<int> descriptions{};
};

int columnOf(const CellRow& header, const std::string& caption) {
    if (caption.empty()) return kNoColumn;
    const std::string wanted = captionKey(caption);
    for (std::size_t c = 0; c < header.size(); ++c)
        if (captionKey(header[c]) == wanted) return static_cast<int>(c);
    return kNoColumn;
}

bool fits(const CellRow& header, const BankLayout& layout) {
    for (const std::string& caption : layout.captions())
        if (columnOf(header, caption) == kNoColumn) return false;
    return true;
}

Columns columnsOf(const CellRow& header, const BankLayout& layout) {
    Columns columns;
    columns.booking = columnOf(header, layout.booking);
    columns.valueDate = columnOf(header, layout.valueDate);
    columns.amount = columnOf(header, layout.amount);
    columns.credit = columnOf(header, layout.credit);
    columns.debit = columnOf(header, layout.debit);
    columns.fee = columnOf(header, layout.fee);
    columns.state = columnOf(header, layout.state);
    columns.reference = columnOf(header, layout.reference);
    for (const std::string& caption : layout.descriptions)
        columns.descriptions.push_back(columnOf(header, caption));
    return columns;
}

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

bool containsIgnoringCase(std::string_view text, std::string_view part) {
    for (std::size_t at = 0; at + part.size() <= text.size(); ++at)
        if (support::startsWithIgnoringCase(text.substr(at), part)) return true;
    return false;
}

// Opening, closing and running balances and totals. Only the bank's own phrases count: a
// payment described as "SALDO FATTURA 12" is a movement like any other.
bool isBalanceText(std::string_view text) {
    static constexpr std::string_view kPhrases[] = {
        "saldo iniziale",   "saldo finale", "saldo contabile",  "saldo disponibile",
        "saldo liquido",    "saldo al ",    "saldo precedente", "saldo attuale",
        "saldo per valuta", "saldo conto"};
    if (support::sameTextIgnoringCase(text, "saldo") ||
        support::startsWithIgnoringCase(text, "totale"))
        return true;
    for (const std::string_view phrase : kPhrases)
        if (support::startsWithIgnoringCase(text, phrase)) return true;
    return false;
}

bool isBalanceRow(const CellRow& row) {
    for (const std::string& cell : row)
        if (isBalanceText(support::trimmed(cell))) return true;
    return false;
}

// How the file writes its dates and figures, from the columns that hold them.
struct CellStyle {
    DateOrder dates = DateOrder::DayFirst;
    DecimalMark figures = DecimalMark::Comma;
    bool reversed = false;  // a single amount column is positive for money out
};

CellStyle styleOf(const CellGrid& grid, std::size_t headerRow, const Columns& columns) {
    std::vector<std::string_view> dates, figures;
    for (std::size_t r = headerRow + 1; r < grid.size(); ++r) {
        dates.push_back(cellAt(grid[r], columns.booking));
        dates.push_back(cellAt(grid[r], columns.valueDate));
        for (const int column : {columns.amount, columns.credit, columns.debit, columns.fee})
            figures.push_back(cellAt(grid[r], column));
    }
    return {dateOrderOf(dates), decimalMarkOf(figures)};
}

class RowReader {
  public:
    RowReader(const BankLayout& layout, const Columns& columns, CellStyle style)
        : layout_(layout), columns_(columns), style_(style) {}

    StatementRow read(const CellRow& cells, bool pendingSection) const {
        StatementRow row;
        row.description = description(cells);
        row.reference = std::string(cellAt(cells, columns_.reference));
        if (isBalanceRow(cells)) {
            row.kind = RowKind::Balance;
            return row;
        }
        if (pendingSection || !booked(cells)) row.kind = RowKind::Pending;
        const std::string_view booking = cellAt(cells, columns_.booking);
        const auto date = readDate(booking, style_.dates);
        if (!date) return unreadable(row, "data contabile", booking);
        row.booking = *date;
        const std::string_view value = cellAt(cells, columns_.valueDate);
        if (!value.empty()) {
            const auto valueDate = readDate(value, style_.dates);
            if (!valueDate) return unreadable(row, "data valuta", value);
            row.valueDate = *valueDate;
        }
        const auto amount = amountOf(cells);
        if (!amount) return unreadable(row, "importo", figureText(cells));
        row.amount = *amount;
        return row;
    }

    const std::string& name() const { return layout_.name; }

    // The figure of a balance row: signed as written in a single amount column or in the credit
    // one; a debit column's figure is money owed, whatever its sign.
    std::optional<Amount> balanceOf(const CellRow& cells) const {
        if (columns_.amount != kNoColumn)
            return cellAt(cells, columns_.amount).empty() ? std::nullopt
                                                          : figure(cells, columns_.amount);
        if (!cellAt(cells, columns_.credit).empty()) return figure(cells, columns_.credit);
        if (cellAt(cells, columns_.debit).empty()) return std::nullopt;
        const auto debit = figure(cells, columns_.debit);
        if (!debit) return std::nullopt;
        return -debit->abs();
    }

  private:
    StatementRow unreadable(StatementRow& row, std::string_view what, std::string_view text) const {
        // A pending row stays pending: it would not be imported even if it could be read.
        if (row.kind == RowKind::Pending) return row;
        row.kind = RowKind::Unreadable;
        row.problem = std::string(what) + " non leggibile";
        if (!text.empty()) row.problem += ": \"" + std::string(text) + "\"";
        return row;
    }

    bool booked(const CellRow& cells) const {
        if (columns_.state != kNoColumn &&
            !support::startsWithIgnoringCase(cellAt(cells, columns_.state), layout_.bookedState))
            return false;
        return true;
    }

    std::string description(const CellRow& cells) const {
        for (const int column : columns_.descriptions) {
            const std::string_view text = cellAt(cells, column);
            if (!text.empty()) return collapsedBlanks(text);
        }
        return {};
    }

    std::string figureText(const CellRow& cells) const {
        std::string text(cellAt(cells, columns_.amount));
        for (const int column : {columns_.credit, columns_.debit, columns_.fee}) {
            const std::string_view cell = cellAt(cells, column);
            if (cell.empty()) continue;
            if (!text.empty()) text += ' ';
            text += cell;
        }
        return text;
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
            if (amount && style_.reversed) amount = -*amount;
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
        return *amount - *fee;
    }

    const BankLayout& layout_;
    const Columns& columns_;
    CellStyle style_;
};

// A title over a part of the statement ("Operazioni non contabilizzate"): it says whether the
// rows under it are pending; nothing when the row says nothing about it.
std::optional<bool> sectionTitle(const CellRow& row) {
    for (const std::string& cell : row) {
        if (containsIgnoringCase(cell, "non contabilizzat")) return true;
        if (containsIgnoringCase(cell, "contabilizzat")) return false;
    }
    return std::nullopt;
}

// "Saldo finale", "Saldo contabile finale": the balance the statement closes with.
bool isClosingRow(const CellRow& row) {
    for (const std::string& cell : row) {
        const std::string_view text = support::trimmed(cell);
        if (isBalanceText(text) && containsIgnoringCase(text, "finale")) return true;
    }
    return false;
}

// The rows under the header row, read by `reader`: blank rows and repeated header rows are
// left out, as are title rows (one cell), which switch to the pending rows at a title naming
// the operations "non contabilizzate" and back at one naming them "contabilizzate".
template <typename IsHeader>
Statement rowsUnder(const CellGrid& grid, std::size_t headerRow, const RowReader& reader,
                    int bookingColumn, IsHeader isHeader) {
    Statement statement;
    statement.layout = reader.name();
    bool pendingSection = false;
    for (std::size_t r = headerRow + 1; r < grid.size(); ++r) {
        const CellRow& cells = grid[r];
        const std::size_t filled = filledCells(cells);
        if (filled == 0 || isHeader(cells)) continue;
        if (filled == 1 && !readDate(cellAt(cells, bookingColumn), DateOrder::DayFirst)) {
            if (const auto pending = sectionTitle(cells)) pendingSection = *pending;
            continue;
        }
        StatementRow row = reader.read(cells, pendingSection);
        if (row.kind == RowKind::Balance && !pendingSection && isClosingRow(cells))
            statement.closingBalance = reader.balanceOf(cells);
        row.line = static_cast<int>(r) + 1;
        statement.rows.push_back(std::move(row));
    }
    return statement;
}

Columns columnsOf(const ColumnMapping& mapping) {
    Columns columns;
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
            case ColumnRole::Amount:
            case ColumnRole::AmountReversed:
                columns.amount = column;
                break;
            case ColumnRole::Credit:
                columns.credit = column;
                break;
            case ColumnRole::Debit:
                columns.debit = column;
                break;
            case ColumnRole::Ignored:
            default:
                break;
        }
    }
    return columns;
}

}  // namespace

Statement statementFromGrid(const CellGrid& grid, const BankLayout& layout, std::size_t headerRow) {
    const Columns columns = columnsOf(grid[headerRow], layout);
    const RowReader reader(layout, columns, styleOf(grid, headerRow, columns));
    return rowsUnder(grid, headerRow, reader, columns.booking,
                     [&](const CellRow& cells) { return fits(cells, layout); });
}

Statement statementFromGrid(const CellGrid& grid, const ColumnMapping& mapping) {
    const auto headerRow = headerRowOf(grid, mapping);
    if (!headerRow) throw StatementError(kUnknownLayoutMessage);
    const std::string header = headerKey(grid[*headerRow]);
    static const BankLayout layout{.name = kMappedLayoutName};
    const Columns columns = columnsOf(mapping);
    const bool reversed = std::find(mapping.roles.begin(), mapping.roles.end(),
                                    ColumnRole::AmountReversed) != mapping.roles.end();
    const CellStyle style{mapping.dates, mapping.figures, reversed};
    const RowReader reader(layout, columns, style);
    return rowsUnder(grid, *headerRow, reader, columns.booking,
                     [&](const CellRow& cells) { return headerKey(cells) == header; });
}

Statement statementFromGrid(const CellGrid& grid) {
    const BankLayout* best = nullptr;
    std::size_t bestRow = 0;
    for (std::size_t r = 0; r < grid.size() && r < kHeaderSearchRows && !best; ++r) {
        for (const BankLayout& layout : bankLayouts()) {
            if (!fits(grid[r], layout)) continue;
            if (!best || layout.captions().size() > best->captions().size()) best = &layout;
            bestRow = r;
        }
    }
    if (!best) throw StatementError(kUnknownLayoutMessage);
    return statementFromGrid(grid, *best, bestRow);
}

}  // namespace zup::statements
