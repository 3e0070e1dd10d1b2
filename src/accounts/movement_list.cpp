#include "accounts/movement_list.h"

#include "support/number_format.h"
#include "support/storage/work_areas.h"
#include "support/text_codec.h"

namespace zup::accounts {

namespace {

using support::Alignment;
using support::BrowseColumn;

constexpr int kBitmapColumn = 2;

support::WorkArea& areaOf(const std::string& alias) {
    support::WorkArea* area = support::findArea(alias);
    if (!area) throw std::logic_error("movement list without its table: " + alias);
    return *area;
}

std::string shownDate(support::Date date) {
    return date.isEmpty() ? std::string(8, ' ') : date.toText();
}

std::string fieldText(const support::RecordView& record, const char* field) {
    return support::cp1252ToUtf8(record.text(field));
}

}  // namespace

const std::vector<BrowseColumn>& movementColumns() {
    static const std::vector<BrowseColumn> columns = {
        {"DATA", 70, Alignment::Center},   {"IMPORTO", 79, Alignment::Right},
        {"", 16, Alignment::Left, true},   {"CAUSALE", 208, Alignment::Left},
        {"VALUTA", 70, Alignment::Center}, {"N. ASSEGNO", 105, Alignment::Left},
        {"NOTE", 300, Alignment::Left},    {"", 0, Alignment::Left},
    };
    return columns;
}

int MovementList::rowCount() const {
    return static_cast<int>(areaOf(alias_).keyCount());
}

const MovementList::Row& MovementList::read(int row) const {
    if (cached_ && cached_->row == row) return *cached_;
    support::WorkArea& area = areaOf(alias_);
    const std::uint32_t current = area.recno();
    const bool atEnd = area.eof();
    area.goTo(area.recnoAtRow(static_cast<std::size_t>(row)));
    const support::RecordView record = area.record();
    const support::Amount amount = record.amount("IMPORTO");
    cached_ = Row{row,
                  {shownDate(record.date("DATA")), support::ENSTR(amount.abs()), "",
                   fieldText(record, "CAUSALE"), shownDate(record.date("VALUTA")),
                   fieldText(record, "ASSEGNO"), fieldText(record, "NOTE"), ""},
                  amount.cents() > 0};
    if (atEnd)
        area.goTo(area.lastRec() + 1);
    else
        area.goTo(current);
    return *cached_;
}

std::string MovementList::cellText(int row, int column) const {
    return read(row).cells.at(static_cast<std::size_t>(column));
}

std::string MovementList::cellBitmap(int row, int column) const {
    if (column != kBitmapColumn) return {};
    return read(row).moneyIn ? "ENTRATA" : "USCITA";
}

std::optional<int> MovementList::currentRow() const {
    const auto row = areaOf(alias_).rowOfCurrent();
    if (!row) return std::nullopt;
    return static_cast<int>(*row);
}

void MovementList::goToRow(int row) const {
    support::WorkArea& area = areaOf(alias_);
    if (row < 0 || static_cast<std::size_t>(row) >= area.keyCount()) return;
    area.goTo(area.recnoAtRow(static_cast<std::size_t>(row)));
}

}  // namespace zup::accounts
