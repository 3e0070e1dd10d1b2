#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/amount.h"
#include "support/date.h"
#include "support/storage/field_bytes.h"
#include "support/storage/record_view.h"
#include "support/storage/work_area.h"

namespace zup::reports {

// The fields of a movement the totals and summaries read, by their place in the table.
struct MovementFields {
    int date = -1;
    int amount = -1;
    int valueDate = -1;
    int category = -1;
    int note = -1;

    static MovementFields of(const support::RecordView& record);
};

// A date field's day as year, month and day, read from its stored digits when they make a
// valid date and decoded like any date field otherwise (a damaged one is reported the same
// way). The empty date is {0, 0, 0} and comes before every day. A pass over a million movements
// asks each only for its month and whether today has reached it.
struct StoredDay {
    int year = 0;
    int month = 0;
    int day = 0;

    static StoredDay of(const support::RecordView& record, int field);
    static StoredDay of(support::Date date);
    bool isEmpty() const { return year == 0; }
    auto operator<=>(const StoredDay&) const = default;

  private:
    static StoredDay decoded(const support::RecordView& record, int field);
};

// A pass over a million movements reads one or two dates of each: their eight digits are read
// at once, here where the pass can keep the day in its registers.
inline StoredDay StoredDay::of(const support::RecordView& record, int field) {
    using namespace support::storage::bytes;
    const std::string_view text = record.text(field);
    if (text.size() != 8) return decoded(record, field);
    const std::uint64_t stored = load8(text.data());
    if (digitBytes(stored) == kHigh && realDay(text.data())) {
        const std::uint64_t pairs = digitPairs(stored);
        const auto pair = [&](int at) { return static_cast<int>((pairs >> (16 * at)) & 0xFF); };
        return {pair(0) * 100 + pair(1), pair(2), pair(3)};
    }
    return decoded(record, field);
}

// The name a movement is grouped under: its note without trailing blanks, or its category when
// the note is blank. Stored bytes (Windows-1252); equal bytes, same group.
std::string_view groupName(const support::RecordView& record, const MovementFields& fields);

// The value date's year of the first movement in date order, found while the movements go by
// in record order: the earliest operation date, the first record among equal dates (the date
// order keeps equal dates in record order).
class FirstMovement {
  public:
    void see(const support::RecordView& record, const MovementFields& fields);
    // Takes in what another pass saw over records that all come after this pass's.
    void merge(const FirstMovement& later);
    bool found() const { return found_; }
    int valueYear() const { return valueYear_; }  // 0 for the empty date

  private:
    bool found_ = false;
    // The stored date's bytes as a number that orders as they do: as the days do, the empty
    // date (blanks) first.
    std::uint64_t date_ = 0;
    int valueYear_ = 0;
};

// The months that averages divide by: the current month when the first movement's value date
// lies in the current year, 12 otherwise (and without movements).
int monthCount(const FirstMovement& first, support::Date today);

// Visits every live movement once. Record order, whatever order the window shows: it is the
// one the disk reads fastest, and no figure here depends on the order. Neither the shown order
// nor the record pointer moves.
template <typename Visit>
void forEachMovement(support::WorkArea& area, Visit&& visit) {
    std::optional<MovementFields> fields;
    area.forEachShown([&](const support::RecordView& record) {
        if (!fields) fields = MovementFields::of(record);
        visit(record, *fields);
    });
}

// forEachMovement cut into parts that run side by side on a big table: each part gathers into a
// state of its own, made by `make()`, through `visit(state, record, fields)`. The states come
// back in the order of their parts (every record of a part before those of the next), for the
// caller to merge.
template <typename Make, typename Visit>
auto gatherMovements(support::WorkArea& area, Make&& make, Visit&& visit) {
    // Each on cache lines of its own: the parts write their states all the time.
    struct alignas(64) Part {
        decltype(make()) state;
        std::optional<MovementFields> fields{};
    };
    const unsigned count = area.passParts();
    std::vector<Part> parts;
    parts.reserve(count);
    for (unsigned p = 0; p < count; ++p)
        parts.push_back({make()});
    area.forEachShownInParts(count, [&](unsigned p, const support::RecordView& record) {
        Part& part = parts[p];
        if (!part.fields) part.fields = MovementFields::of(record);
        visit(part.state, record, *part.fields);
    });
    std::vector<decltype(make())> states;
    states.reserve(count);
    for (Part& part : parts)
        states.push_back(std::move(part.state));
    return states;
}

}  // namespace zup::reports
