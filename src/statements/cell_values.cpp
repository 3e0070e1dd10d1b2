/*
 * Turns the text of statement cells into dates and amounts, and guesses from a whole column which
 * date order and decimal mark a file uses. Every reader first strips blanks and no-break spaces
 * with trimmedCell. readDate tries numeric groups, then an Italian month name, then a spreadsheet
 * day number, and keeps a result only inside the statements' years. readAmount uses signedFigure
 * to split off currency and sign, then readDigits turns the digits into cents and checks where
 * grouping marks stand. dateOrderOf and decimalMarkOf run the same helpers over many cells.
 */
#include "statements/cell_values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include "support/text.h"

namespace zup::statements {

namespace {

using support::Amount;
using support::Date;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Loops until neither end changes, because ASCII blanks and no-break spaces may alternate around a
// figure.
std::string_view trimmedCell(std::string_view cell) {
    // A no-break space (UTF-8) pads figures in some exports.
    for (;;) {
        while (!cell.empty() && isBlank(cell.front()))
            cell.remove_prefix(1);
        while (!cell.empty() && isBlank(cell.back()))
            cell.remove_suffix(1);
        if (cell.starts_with("\xC2\xA0"))
            cell.remove_prefix(2);
        else if (cell.ends_with("\xC2\xA0"))
            cell.remove_suffix(2);
        else
            return cell;
    }
}

// Reads the digits at `at`; -1 when there are none or too many.
int readNumber(std::string_view text, std::size_t& at, std::size_t maxDigits) {
    const std::size_t start = at;
    int value = 0;
    while (at < text.size() && isDigit(text[at]) && at - start < maxDigits)
        value = value * 10 + (text[at++] - '0');
    // A digit still following means the group was too long: "12345" read with at most 4 digits
    // gives -1, not 1234. On success `at` is left just after the digits.
    if (at == start || (at < text.size() && isDigit(text[at]))) return -1;
    return value;
}

int fullYear(int year, std::size_t digits) {
    if (digits > 2) return year;
    // Two-digit years pivot at 80: 79 becomes 2079 and 80 becomes 1980, the same span as
    // kFirstStatementYear to kLastStatementYear.
    return year < 80 ? 2000 + year : 1900 + year;
}

// A year-first date's time zone, as an xs:date may carry it: "Z", "+02:00", "-05:00".
bool zoneAt(std::string_view text, std::size_t at) {
    const std::string_view zone = text.substr(at);
    if (zone == "Z") return true;
    return zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && isDigit(zone[1]) &&
           isDigit(zone[2]) && zone[3] == ':' && isDigit(zone[4]) && isDigit(zone[5]);
}

// The three digit groups as read. firstDigits tells whether the year came first; thirdDigits tells
// whether a trailing year has two or four digits.
struct NumericDate {
    int first = -1, second = -1, third = -1;
    std::size_t firstDigits = 0, thirdDigits = 0;
};

// Three groups of digits joined by "/", "." or "-", then nothing, or a time after a blank or "T".
std::optional<NumericDate> numericParts(std::string_view text) {
    NumericDate parts;
    std::size_t at = 0;
    parts.first = readNumber(text, at, 4);
    // Reading started at 0, so `at` is now the first group's digit count.
    parts.firstDigits = at;
    if (parts.first < 0 || at >= text.size()) return std::nullopt;
    const char separator = text[at];
    if (separator != '/' && separator != '.' && separator != '-') return std::nullopt;
    parts.second = readNumber(text, ++at, 2);
    if (parts.second < 0 || at >= text.size() || text[at] != separator) return std::nullopt;
    const std::size_t thirdStart = ++at;
    parts.third = readNumber(text, at, 4);
    parts.thirdDigits = at - thirdStart;
    if (parts.third < 0) return std::nullopt;
    // After the third group only a blank or "T" may follow, or a time zone when the year came
    // first. So "2026-01-13Z" is read and "13/01/2026Z" is not.
    if (at < text.size() && !isBlank(text[at]) && text[at] != 'T' &&
        !(parts.firstDigits == 4 && zoneAt(text, at)))
        return std::nullopt;
    return parts;
}

std::optional<Date> fromNumericParts(const NumericDate& p, DateOrder order) {
    if (p.firstDigits == 4) return Date::fromYmd(p.first, p.second, p.third);
    if (p.thirdDigits != 2 && p.thirdDigits != 4) return std::nullopt;
    const int year = fullYear(p.third, p.thirdDigits);
    return order == DateOrder::DayFirst ? Date::fromYmd(year, p.second, p.first)
                                        : Date::fromYmd(year, p.first, p.second);
}

constexpr std::array<const char*, 12> kMonths = {"gennaio",   "febbraio", "marzo",    "aprile",
                                                 "maggio",    "giugno",   "luglio",   "agosto",
                                                 "settembre", "ottobre",  "novembre", "dicembre"};

// Lower-cases ASCII letters, drops one final point, and accepts any prefix of three letters or
// more of a month name. "Gen." and "GENNAIO" give 1; "ma" gives 0.
int monthNamed(std::string_view word) {
    const std::string lower = [&] {
        std::string text(word);
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (!text.empty() && text.back() == '.') text.pop_back();
        return text;
    }();
    if (lower.size() < 3) return 0;
    for (std::size_t m = 0; m < kMonths.size(); ++m)
        if (std::string_view(kMonths[m]).starts_with(lower)) return static_cast<int>(m) + 1;
    return 0;
}

// What may follow a written-out date: nothing, or a time ("24 lug 2024. 02:59:45").
bool onlyTimeAfter(std::string_view rest) {
    // One point or comma may close the year, as in "2024. 02:59:45".
    if (!rest.empty() && (rest.front() == '.' || rest.front() == ',')) rest.remove_prefix(1);
    if (rest.empty()) return true;
    // A time must be set off by a blank and contain only digits and colons, so a word after the
    // year refuses the date.
    if (!isBlank(rest.front())) return false;
    rest = trimmedCell(rest);
    return !rest.empty() &&
           std::all_of(rest.begin(), rest.end(), [](char c) { return isDigit(c) || c == ':'; });
}

// Counts the year's digits, so fullYear widens "26" to 2026 and leaves "2026" as it is.
std::size_t yearDigits(std::string_view text, std::size_t yearStart) {
    std::size_t end = yearStart;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - yearStart;
}

// "29 gennaio 2026", "29 gen 2026", "29-gen-2026", "24 lug 2024. 02:59:45".
std::optional<Date> writtenOut(std::string_view text) {
    std::size_t at = 0;
    const int day = readNumber(text, at, 2);
    if (day < 0 || at >= text.size() || (text[at] != ' ' && text[at] != '-')) return std::nullopt;
    const std::size_t monthStart = ++at;
    while (at < text.size() && text[at] != ' ' && text[at] != '-')
        ++at;
    const int month = monthNamed(text.substr(monthStart, at - monthStart));
    // If no blank or dash follows the month word, there is no year.
    if (month == 0 || at >= text.size()) return std::nullopt;
    const std::size_t yearStart = ++at;
    const int year = readNumber(text, at, 4);
    if (year < 0 || !onlyTimeAfter(text.substr(at))) return std::nullopt;
    // "29-gen-26" gives day 29, month 1 and a two-digit year, so 2026-01-29.
    return Date::fromYmd(fullYear(year, yearDigits(text, yearStart)), month, day);
}

// Spreadsheets count days from 30/12/1899; only a plausible span is taken for a date.
std::optional<Date> spreadsheetDay(std::string_view text) {
    std::size_t at = 0;
    const int serial = readNumber(text, at, 5);
    if (serial < 20000 || serial > 80000) return std::nullopt;
    if (at < text.size()) {
        // A fraction, the time of day, must be all digits and is dropped: "46035.5" is the same
        // day as "46035".
        if (text[at] != '.') return std::nullopt;
        for (++at; at < text.size(); ++at)
            if (!isDigit(text[at])) return std::nullopt;
    }
    constexpr int kUnixEpochSerial = 25569;
    // 25569 is the day number of 1970-01-01, so 25570 becomes 1970-01-02.
    return *Date::fromYmd(1970, 1, 1) + (serial - kUnixEpochSerial);
}

// The figure without a currency sign or code before or after it ("EUR 12,00", "12,00 €").
std::string_view withoutCurrency(std::string_view cell) {
    // Drops characters from both ends until one that can belong to a figure, so "EUR 12,00" and
    // "12,00 €" both give "12,00". Letters inside the figure stay, and readDigits then refuses it.
    std::string_view text = trimmedCell(cell);
    const auto keeps = [](char c) {
        return isDigit(c) || c == '-' || c == '+' || c == '(' || c == ')' || c == ',' || c == '.';
    };
    while (!text.empty() && !keeps(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && !keeps(text.back()))
        text.remove_suffix(1);
    return trimmedCell(text);
}

}  // namespace

// The first writing whose shape fits decides. A numeric date that fails is not retried as a day
// number. "46035" has no separator and no month word, so only the spreadsheet reading takes it.
std::optional<Date> readDate(std::string_view cell, DateOrder order) {
    const std::string_view text = trimmedCell(cell);
    if (text.empty()) return std::nullopt;
    std::optional<Date> date;
    if (const auto parts = numericParts(text))
        date = fromNumericParts(*parts, order);
    else if (!(date = writtenOut(text)))
        date = spreadsheetDay(text);
    // The year range applies to every writing, so "0001-01-01" gives nothing.
    return date && isStatementDay(*date) ? date : std::nullopt;
}

std::optional<Date> readIsoDate(std::string_view cell) {
    const std::string_view text = trimmedCell(cell);
    const auto parts = numericParts(text);
    // Besides the four-digit year, the dash and the two-digit month and day are checked by
    // position, so "2026-1-13" fails at its seventh character.
    if (!parts || parts->firstDigits != 4 || text[4] != '-' || text.size() < 10 ||
        !isDigit(text[5]) || !isDigit(text[6]) || !isDigit(text[8]) || !isDigit(text[9]))
        return std::nullopt;
    return readDate(text, DateOrder::DayFirst);
}

bool isStatementDay(Date date) {
    return date.year() >= kFirstStatementYear && date.year() <= kLastStatementYear;
}

// Only dates with a short first group vote. "31/12/2026" can only be day first, "12/31/2026" only
// month first, and "05/06/2026" either way. Proof both ways, or none, leaves day first.
DateOrder dateOrderOf(const std::vector<std::string_view>& cells) {
    bool dayFirstOnly = false, monthFirstOnly = false;
    for (const std::string_view cell : cells) {
        const auto parts = numericParts(trimmedCell(cell));
        if (!parts || parts->firstDigits == 4) continue;
        if (parts->first > 12 && parts->second <= 12) dayFirstOnly = true;
        if (parts->second > 12 && parts->first <= 12) monthFirstOnly = true;
    }
    return monthFirstOnly && !dayFirstOnly ? DateOrder::MonthFirst : DateOrder::DayFirst;
}

namespace {

struct Figure {
    std::string_view digits{};  // the figure without its sign and currency
    bool negative = false;
};

Figure signedFigure(std::string_view cell) {
    Figure figure{withoutCurrency(cell)};
    std::string_view& text = figure.digits;
    if (text.size() > 2 && text.front() == '(' && text.back() == ')') {
        figure.negative = true;
        text = withoutCurrency(text.substr(1, text.size() - 2));
    }
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        // A sign inside parentheses combines with them: "(-8,12)" ends up positive and "(+8,12)"
        // negative.
        figure.negative = figure.negative != (text.front() == '-');
        text = withoutCurrency(text.substr(1));
    } else if (!text.empty() && text.back() == '-') {
        figure.negative = !figure.negative;  // "8,12-", as some banks print a debit
        text = withoutCurrency(text.substr(0, text.size() - 1));
    }
    return figure;
}

// What a figure's digits say: its value in cents, and whether digits past the cents are not all
// zeros (a precision the account cannot hold, which must not be rounded away unseen).
struct Reading {
    std::optional<std::int64_t> cents{};
    bool subCent = false;
};

// A grouping mark stands only before a group of three digits ("1.234.567,8"), so that a figure
// read with the wrong decimal mark is refused instead of taken a thousand times too large.
Reading readDigits(std::string_view text, DecimalMark mark) {
    const char decimal = mark == DecimalMark::Comma ? ',' : '.';
    const char thousands = mark == DecimalMark::Comma ? '.' : ',';
    std::int64_t units = 0;
    int decimals = -1;
    int groupDigits = -1;  // digits since the last grouping mark; -1 before the first one
    bool subCent = false;
    // A figure must start and end with a digit, so ",50" and "12," are refused.
    if (text.empty() || !isDigit(text.front()) || !isDigit(text.back())) return {};
    for (const char c : text) {
        if (isDigit(c)) {
            if (decimals >= 2) {
                subCent = subCent || c != '0';
                continue;
            }
            // Refuses before units can overflow, leaving room for the padding by up to a hundred
            // further down.
            if (units > INT64_MAX / 1000) return {};
            units = units * 10 + (c - '0');
            if (decimals >= 0) ++decimals;
            if (groupDigits >= 0 && decimals < 0) ++groupDigits;
        } else if (c == decimal && decimals < 0) {
            // The group before the decimal mark must be complete: with a comma mark, "1.23,4" is
            // refused.
            if (groupDigits >= 0 && groupDigits != 3) return {};
            decimals = 0;
        } else if ((c == thousands || c == '\'') && decimals < 0) {
            if (groupDigits >= 0 && groupDigits != 3) return {};
            groupDigits = 0;
        } else {
            return {};
        }
    }
    // A figure that ends in a short group is refused: "1.5" with a comma mark is not read as 15.
    if (groupDigits >= 0 && decimals < 0 && groupDigits != 3) return {};
    for (int d = std::max(decimals, 0); d < 2; ++d)
        units *= 10;
    return {units, subCent};
}

}  // namespace

std::optional<Amount> readAmount(std::string_view cell, DecimalMark mark) {
    const Figure figure = signedFigure(cell);
    const Reading reading = readDigits(figure.digits, mark);
    // A figure with non-zero digits past the cents is refused, not rounded.
    if (!reading.cents || reading.subCent) return std::nullopt;
    return Amount::fromCents(figure.negative ? -*reading.cents : *reading.cents);
}

std::string amountProblem(std::string_view cell, DecimalMark mark) {
    const std::string shown(trimmedCell(cell));
    // The sub-cent case is checked first, so "12,345" with a comma mark is reported as a fraction
    // of a cent.
    if (readDigits(signedFigure(cell).digits, mark).subCent)
        return "importo con frazioni di centesimo: \"" + shown + "\"";
    return shown.empty() ? "importo mancante" : "importo non leggibile: \"" + shown + "\"";
}

namespace {

// "1.234" or "12.345.678": points that can only be grouping marks of a comma figure.
bool pointsGroupThousands(std::string_view cell) {
    // Each point must have exactly three characters after it before the next point or the end, and
    // the first point must lie within the first four characters. "12.345.678" passes; "12.50" and
    // "1234.567" do not.
    const std::string_view text = signedFigure(cell).digits;
    if (text.find('.') == std::string_view::npos) return true;
    for (std::size_t at = text.find('.'); at != std::string_view::npos; at = text.find('.', at + 1))
        if (at + 4 < text.size() ? text[at + 4] != '.' : at + 4 != text.size()) return false;
    return text.find('.') <= 3;
}

}  // namespace

DecimalMark decimalMarkOf(const std::vector<std::string_view>& cells) {
    bool comma = false, pointDecimals = false, point = false;
    for (const std::string_view cell : cells) {
        // The first figure holding both marks decides at once: "1.234,50" gives a comma,
        // "1,234.50" a point.
        const auto lastComma = cell.rfind(',');
        const auto lastPoint = cell.rfind('.');
        if (lastComma != std::string_view::npos && lastPoint != std::string_view::npos)
            return lastComma > lastPoint ? DecimalMark::Comma : DecimalMark::Point;
        if (lastComma != std::string_view::npos) comma = true;
        if (lastPoint != std::string_view::npos) {
            point = true;
            pointDecimals = pointDecimals || !pointsGroupThousands(cell);
        }
    }
    // Points only ever before three digits group thousands in an Italian file ("1.500"); a file
    // with three decimals to the point would write one figure that shows it.
    if (comma || (point && !pointDecimals)) return DecimalMark::Comma;
    return DecimalMark::Point;
}

// Blanks and two-byte no-break spaces become one pending blank. It is written only before the next
// other character, and only once output has begun, so " a \t\n b " gives "a b".
std::string collapsedBlanks(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    bool pendingBlank = false;
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        const char c = utf8[at];
        const bool noBreak = c == '\xC2' && at + 1 < utf8.size() && utf8[at + 1] == '\xA0';
        if (isBlank(c) || noBreak) {
            pendingBlank = !out.empty();
            if (noBreak) ++at;
            continue;
        }
        if (pendingBlank) out += ' ';
        pendingBlank = false;
        out += c;
    }
    return out;
}

}  // namespace zup::statements
