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

void FirstMovement::see(const support::RecordView& record, const MovementFields& fields) {
    const support::Date date = record.date(fields.date);
    if (found_ && (date_ < date || (date == date_ && recno_ < record.recno()))) return;
    found_ = true;
    date_ = date;
    recno_ = record.recno();
    valueDate_ = record.date(fields.valueDate);
}

int monthCount(const FirstMovement& first, support::Date today) {
    if (first.found() && first.valueDate().year() == today.year()) return today.month();
    return 12;
}

}  // namespace zup::reports
