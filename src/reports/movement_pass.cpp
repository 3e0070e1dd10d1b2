#include "reports/movement_pass.h"

#include <algorithm>
#include <cstring>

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

constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0;
constexpr std::uint64_t kLowNibbles = 0x0F0F0F0F0F0F0F0F;

std::uint64_t eightBytes(const char* text) {
    std::uint64_t bytes;
    std::memcpy(&bytes, text, sizeof bytes);
    return bytes;
}

// The eight stored digits of a day, read all at once: a pass over a million movements reads
// one or two dates of each, and digit by digit they cost as much as the rest of its work.
std::optional<StoredDay> storedDigits(std::string_view text) {
    if (text.size() != 8) return std::nullopt;
    const std::uint64_t bytes = eightBytes(text.data());
    if ((bytes & kHighNibbles) != 0x3030303030303030 ||
        (((bytes & kLowNibbles) + 0x0606060606060606) & kHighNibbles) != 0)
        return std::nullopt;
    // The first character lies in the lowest byte: pair each digit with the next.
    const std::uint64_t digits = bytes & kLowNibbles;
    const std::uint64_t pairs = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FF;
    const auto pair = [&](int at) { return static_cast<int>((pairs >> (16 * at)) & 0xFF); };
    return StoredDay{pair(0) * 100 + pair(1), pair(2), pair(3)};
}

bool isRealDay(const StoredDay& day) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (day.year <= 0 || day.month < 1 || day.month > 12 || day.day < 1) return false;
    if (day.day <= kDays[day.month - 1]) return true;
    return day.month == 2 && day.day == 29 && support::isLeapYear(day.year);
}

// Stored dates compare as their bytes do, and eight bytes compare as one number read high
// byte first.
std::uint64_t dateKey(std::string_view text) {
    char bytes[8] = {};
    std::memcpy(bytes, text.data(), std::min(text.size(), sizeof bytes));
    return __builtin_bswap64(eightBytes(bytes));
}

}  // namespace

StoredDay StoredDay::of(support::Date date) {
    if (date.isEmpty()) return {};
    return {date.year(), date.month(), date.day()};
}

StoredDay StoredDay::of(const support::RecordView& record, int field) {
    const std::optional<StoredDay> day = storedDigits(record.text(field));
    if (day && isRealDay(*day)) return *day;
    return of(record.date(field));
}

void FirstMovement::see(const support::RecordView& record, const MovementFields& fields) {
    const std::uint64_t date = dateKey(record.text(fields.date));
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
