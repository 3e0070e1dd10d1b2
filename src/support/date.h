#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zup::support {

// A calendar day without time of day, or the empty date. Held as a day serial so that
// day arithmetic and comparisons are plain integer operations. The empty date sorts
// before every real date, as it does in the tables' date keys (eight blanks).
class Date {
  public:
    Date() = default;  // the empty date

    // Years 1..9999 (the eight-digit storage form). Returns nullopt for an impossible day.
    static std::optional<Date> fromYmd(int year, int month, int day);

    // "dd/mm/yyyy" or "dd/mm/yy" (two-digit years mean 1980..2079). Blanks and slashes
    // alone give the empty date; nullopt means the text is not a date.
    static std::optional<Date> fromText(std::string_view text);

    // "YYYYMMDD" as stored in a date field; eight blanks give the empty date.
    static std::optional<Date> fromStorage(std::string_view text);

    bool isEmpty() const { return serial_ == kEmpty; }
    int year() const;
    int month() const;  // 0 for the empty date
    int day() const;
    int dow() const;  // 1 = Sunday ... 7 = Saturday; 0 for the empty date

    std::string toText() const;               // "dd/mm/yyyy"; the empty date gives "  /  /    "
    void appendText(std::string& out) const;  // the same, added to the end of `out`
    std::string toStorage() const;            // "YYYYMMDD"; the empty date gives eight blanks

    // Whole-day arithmetic; the empty date stays empty.
    Date operator+(int days) const;
    Date operator-(int days) const { return *this + (-days); }
    Date& operator+=(int days) { return *this = *this + days; }
    Date& operator-=(int days) { return *this = *this + (-days); }
    int operator-(Date other) const;  // days between two real dates

    auto operator<=>(const Date&) const = default;

  private:
    static constexpr std::int32_t kEmpty = INT32_MIN;
    explicit Date(std::int32_t serial) : serial_(serial) {}
    struct Ymd {
        int year, month, day;
    };
    Ymd ymd() const;

    std::int32_t serial_ = kEmpty;  // days since 1970-01-01
};

bool isLeapYear(int year);
int daysInMonth(int year, int month);

}  // namespace zup::support
