#include "support/date.h"

#include <cctype>
#include <cstdio>

namespace zup::support {

namespace {

// Howard Hinnant's days_from_civil / civil_from_days: exact over the proleptic Gregorian calendar.
std::int32_t daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool parseNumber(std::string_view text, int& value) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty() || text.size() > 4) return false;
    value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool onlyBlanksAndSlashes(std::string_view text) {
    return text.find_first_not_of(" /") == std::string_view::npos;
}

}  // namespace

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<Date> Date::fromYmd(int year, int month, int day) {
    if (year < 1 || year > 9999 || day < 1 || day > daysInMonth(year, month)) return std::nullopt;
    return Date(daysFromCivil(year, month, day));
}

std::optional<Date> Date::fromText(std::string_view text) {
    if (onlyBlanksAndSlashes(text)) return Date();
    const auto first = text.find('/');
    const auto second = first == std::string_view::npos ? first : text.find('/', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    int day = 0, month = 0, year = 0;
    const auto yearText = text.substr(second + 1);
    if (!parseNumber(text.substr(0, first), day) ||
        !parseNumber(text.substr(first + 1, second - first - 1), month) ||
        !parseNumber(yearText, year))
        return std::nullopt;
    const auto yearDigits = yearText.find_last_not_of(' ') - yearText.find_first_not_of(' ') + 1;
    if (yearDigits <= 2) year += year >= 80 ? 1900 : 2000;  // epoch 1980
    return fromYmd(year, month, day);
}

std::optional<Date> Date::fromStorage(std::string_view text) {
    if (text.size() != 8) return std::nullopt;
    if (text.find_first_not_of(' ') == std::string_view::npos) return Date();
    int year = 0, month = 0, day = 0;
    if (!parseNumber(text.substr(0, 4), year) || !parseNumber(text.substr(4, 2), month) ||
        !parseNumber(text.substr(6, 2), day) || text.find(' ') != std::string_view::npos)
        return std::nullopt;
    return fromYmd(year, month, day);
}

Date::Ymd Date::ymd() const {
    const std::int32_t z = serial_ + 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int d = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp < 10 ? mp + 3 : mp - 9;
    return {yoe + era * 400 + (m <= 2), m, d};
}

int Date::year() const {
    return isEmpty() ? 0 : ymd().year;
}
int Date::month() const {
    return isEmpty() ? 0 : ymd().month;
}
int Date::day() const {
    return isEmpty() ? 0 : ymd().day;
}

int Date::dow() const {
    if (isEmpty()) return 0;
    // 1970-01-01 was a Thursday (5 in the 1 = Sunday numbering).
    const int offset = (serial_ + 4) % 7;
    return (offset < 0 ? offset + 7 : offset) + 1;
}

std::string Date::toText() const {
    std::string text;
    appendText(text);
    return text;
}

void Date::appendText(std::string& out) const {
    if (isEmpty()) {
        out += "  /  /    ";
        return;
    }
    const auto [y, m, d] = ymd();
    const char text[] = {static_cast<char>('0' + d / 10),
                         static_cast<char>('0' + d % 10),
                         '/',
                         static_cast<char>('0' + m / 10),
                         static_cast<char>('0' + m % 10),
                         '/',
                         static_cast<char>('0' + y / 1000 % 10),
                         static_cast<char>('0' + y / 100 % 10),
                         static_cast<char>('0' + y / 10 % 10),
                         static_cast<char>('0' + y % 10)};
    out.append(text, sizeof text);
}

std::string Date::toStorage() const {
    if (isEmpty()) return std::string(8, ' ');
    const auto [y, m, d] = ymd();
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", y, m, d);
    return buffer;
}

Date Date::operator+(int days) const {
    return isEmpty() ? *this : Date(serial_ + days);
}

int Date::operator-(Date other) const {
    if (isEmpty() || other.isEmpty()) return 0;
    return serial_ - other.serial_;
}

}  // namespace zup::support
