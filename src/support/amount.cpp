/*
 * Converts Amount to and from text and divides it with rounding, always in whole cents.
 */
#include "support/amount.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "support/picture.h"

namespace zup::support {

std::optional<Amount> Amount::fromText(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty()) return Amount();
    bool negative = false;
    if (text.front() == '-' || text.front() == '+') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::int64_t units = 0;
    int decimals = -1;  // -1 until the decimal point is seen
    bool anyDigit = false;
    // Digits collect into units, and after the point at most two are taken: "12.5" gives 125 with
    // one decimal, then one more times 10 makes 1250 cents. A third decimal, a second point, any
    // other character, or a digit met once units reaches INT64_MAX / 100 gives nullopt.
    for (char c : text) {
        if (c == '.' && decimals < 0) {
            decimals = 0;
        } else if (std::isdigit(static_cast<unsigned char>(c)) && decimals < 2 &&
                   units < INT64_MAX / 100) {
            units = units * 10 + (c - '0');
            anyDigit = true;
            if (decimals >= 0) ++decimals;
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit) return std::nullopt;
    for (int d = decimals < 0 ? 0 : decimals; d < 2; ++d)
        units *= 10;
    return Amount(negative ? -units : units);
}

std::optional<Amount> Amount::fromTyped(std::string_view text) {
    // The widest amount an account holds, in the movement form's layout.
    static const Picture kTyped = Picture::parse("@E 999,999,999,999,999.99");
    if (text.find_first_of("0123456789") == std::string_view::npos) return std::nullopt;
    std::int64_t cents = 0;
    constexpr std::int64_t kWidest = 99'999'999'999'999'999;
    if (!parsePictureNumber(text, kTyped, cents) || cents > kWidest || cents < -kWidest)
        return std::nullopt;
    return Amount(cents);
}

std::string Amount::toPlainText() const {
    std::string text;
    appendPlainText(text);
    return text;
}

void Amount::appendPlainText(std::string& out) const {
    const std::int64_t whole = cents_ / 100;
    const std::int64_t part = std::llabs(cents_ % 100);
    char digits[24];
    char* end = digits;
    // Division truncates toward zero, so -5 cents has whole 0, which prints no sign: the minus is
    // written by hand, giving "-0.05"; for -12345 to_chars writes "-123" itself.
    if (cents_ < 0 && whole == 0) *end++ = '-';
    end = std::to_chars(end, digits + sizeof digits, whole).ptr;
    *end++ = '.';
    *end++ = static_cast<char>('0' + part / 10);
    *end++ = static_cast<char>('0' + part % 10);
    out.append(digits, end);
}

Amount Amount::dividedBy(std::int64_t count) const {
    if (count == 0) return Amount();
    const std::int64_t quotient = cents_ / count;
    const std::int64_t remainder = cents_ % count;
    // The remainder takes the sign of cents_, so its size is compared: 5 / 2 gives 2 remainder 1,
    // rounded away to 3; -5 / 2 gives -3; 7 / 3 stays 2.
    const bool roundAway = 2 * std::llabs(remainder) >= std::llabs(count);
    if (!roundAway) return Amount(quotient);
    return Amount(quotient + ((cents_ < 0) != (count < 0) ? -1 : 1));
}

}  // namespace zup::support
