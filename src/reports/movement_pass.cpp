/*
 * Helpers for passes over an account's movement table. They find the movement fields by name, pick
 * the name a movement is grouped under, turn dates into StoredDay, and track the first movement in
 * date order across passes that may run in parts. monthCount turns that first movement into the
 * months an average divides by.
 */
#include "reports/movement_pass.h"

#include <algorithm>
#include <cstring>

#include "support/storage/field_bytes.h"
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

using namespace support::storage::bytes;

// Stored dates compare as their bytes do, and eight bytes compare as one number read high
// byte first.
std::uint64_t dateKey(std::string_view text) {
    // A field shorter than eight bytes is padded with zero bytes and a longer one is read only up
    // to eight, so both still give a key.
    if (text.size() == 8) return __builtin_bswap64(load8(text.data()));
    char padded[8] = {};
    std::memcpy(padded, text.data(), std::min(text.size(), sizeof padded));
    return __builtin_bswap64(load8(padded));
}

}  // namespace

StoredDay StoredDay::of(support::Date date) {
    if (date.isEmpty()) return {};
    return {date.year(), date.month(), date.day()};
}

StoredDay StoredDay::decoded(const support::RecordView& record, int field) {
    return of(record.date(field));
}

void FirstMovement::see(const support::RecordView& record, const MovementFields& fields) {
    const std::uint64_t date = dateKey(record.text(fields.date));
    // Only a strictly earlier date replaces the one held, so among equal dates the first record
    // seen stays.
    if (found_ && date >= date_) return;
    found_ = true;
    date_ = date;
    valueYear_ = StoredDay::of(record, fields.valueDate).year;
}

void FirstMovement::merge(const FirstMovement& later) {
    // On equal dates this pass's movement stays, since its records come first; an empty `later`
    // changes nothing.
    if (!later.found_ || (found_ && later.date_ >= date_)) return;
    *this = later;
}

int monthCount(const FirstMovement& first, support::Date today) {
    // For example, today in month 3 with the first value date in today's year gives 3.
    if (first.found() && first.valueYear() == today.year()) return today.month();
    return 12;
}

}  // namespace zup::reports
