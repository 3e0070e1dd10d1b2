#include "reports/movement_pass.h"

#include "support/text.h"

namespace zup::reports {

MovementFields MovementFields::of(const support::RecordView& record) {
    return {record.require("DATA"), record.require("IMPORTO"), record.require("VALUTA"),
            record.require("CAUSALE"), record.require("NOTE")};
}

std::string_view groupName(const support::RecordView& record, const MovementFields& fields) {
    const std::string_view note = support::trimRight(record.text(fields.note));
    return note.empty() ? support::trimRight(record.text(fields.category)) : note;
}

namespace {

bool digits(std::string_view text, int& value) {
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

}  // namespace

StoredDay StoredDay::of(support::Date date) {
    if (date.isEmpty()) return {};
    return {date.year(), date.month(), date.day()};
}

StoredDay StoredDay::of(const support::RecordView& record, int field) {
    const std::string_view text = record.text(field);
    StoredDay day;
    if (text.size() == 8 && digits(text.substr(0, 4), day.year) &&
        digits(text.substr(4, 2), day.month) && digits(text.substr(6, 2), day.day) &&
        day.year > 0 && day.month >= 1 && day.month <= 12 && day.day >= 1 &&
        day.day <= support::daysInMonth(day.year, day.month))
        return day;
    return of(record.date(field));
}

void FirstMovement::see(const support::RecordView& record, const MovementFields& fields) {
    const std::string_view date = record.text(fields.date);
    if (found_ && date >= date_) return;
    found_ = true;
    date_ = date;
    valueYear_ = StoredDay::of(record, fields.valueDate).year;
}

void FirstMovement::merge(const FirstMovement& later) {
    if (!later.found_ || (found_ && later.date_ >= date_)) return;
    *this = later;
}

int monthCount(const FirstMovement& first, support::Date today) {
    if (first.found() && first.valueYear() == today.year()) return today.month();
    return 12;
}

}  // namespace zup::reports
