#include "support/picture.h"

#include <algorithm>

#include "support/text.h"
#include "support/text_codec.h"

namespace zup::support {

namespace {

bool isDigitSlot(char c) {
    return c == '9' || c == '#';
}
bool isTextSlot(char c) {
    return c == '!' || c == 'X' || c == 'A' || c == 'N';
}
bool isAsciiDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

bool isLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
           (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7) || c == 0x152 || c == 0x153 ||
           c == 0x160 || c == 0x161 || c == 0x178 || c == 0x17D || c == 0x17E;
}

std::size_t decimalPointPosition(const std::string& mask) {
    const auto pos = mask.find('.');
    return pos == std::string::npos ? mask.size() : pos;
}

// In the Italian layout a "." groups thousands only when exactly three digits follow it; "12.5"
// is twelve and a half, as the keypad's decimal key would have typed it.
bool groupsThousands(std::string_view text, std::size_t at) {
    std::size_t digits = 0;
    while (at + 1 + digits < text.size() && text[at + 1 + digits] >= '0' &&
           text[at + 1 + digits] <= '9')
        ++digits;
    return digits == 3;
}

}  // namespace

Picture Picture::parse(std::string_view picture) {
    Picture result;
    if (!picture.empty() && picture.front() == '@') {
        std::size_t pos = 1;
        for (; pos < picture.size() && picture[pos] != ' '; ++pos) {
            switch (picture[pos]) {
                case 'E':
                case 'e':
                    result.italian = true;
                    break;
                case 'Z':
                case 'z':
                    result.blankZero = true;
                    break;
                case '!':
                    result.upper = true;
                    break;
                default:
                    break;
            }
        }
        picture = pos < picture.size() ? picture.substr(pos + 1) : std::string_view();
    }
    result.mask = std::string(picture);
    return result;
}

int Picture::integerSlots() const {
    const auto end = decimalPointPosition(mask);
    return static_cast<int>(std::count_if(mask.begin(), mask.begin() + end, isDigitSlot));
}

int Picture::decimalSlots() const {
    const auto start = decimalPointPosition(mask);
    return static_cast<int>(std::count_if(mask.begin() + start, mask.end(), isDigitSlot));
}

bool Picture::isPlaceholder(std::size_t position) const {
    if (position >= mask.size()) return mask.empty();
    return isDigitSlot(mask[position]) || isTextSlot(mask[position]);
}

bool Picture::accepts(std::size_t position, char32_t c) const {
    if (mask.empty()) return c >= U' ';
    if (position >= mask.size()) return false;
    switch (mask[position]) {
        case '9':
            return isAsciiDigit(c);
        case '#':
            return isAsciiDigit(c) || c == U' ' || c == U'-' || c == U'+';
        case 'A':
            return isLetter(c);
        case 'N':
            return isLetter(c) || isAsciiDigit(c);
        case '!':
        case 'X':
            return c >= U' ';
        default:
            return false;
    }
}

std::string TRANSFORM(const Numeric& value, const Picture& picture) {
    const std::string& mask = picture.mask;
    if (picture.blankZero && value.isZero()) return std::string(mask.size(), ' ');

    const int decimals = picture.decimalSlots();
    const std::int64_t rounded = value.roundedUnits(decimals);
    const bool negative = rounded < 0;
    std::string digits = std::to_string(negative ? -rounded : rounded);
    if (static_cast<int>(digits.size()) <= decimals)
        digits.insert(0, decimals + 1 - digits.size(), '0');
    const std::string integerDigits = digits.substr(0, digits.size() - decimals);
    std::string decimalDigits = digits.substr(digits.size() - decimals);
    if (static_cast<int>(integerDigits.size()) + (negative ? 1 : 0) > picture.integerSlots())
        return std::string(mask.size(), '*');

    std::string out = mask;
    const auto point = decimalPointPosition(mask);
    // Integer part, right to left: digits, then the floating minus, then blanks.
    auto next = integerDigits.rbegin();
    bool signPending = negative;
    for (auto pos = point; pos-- > 0;) {
        const char slot = mask[pos];
        const bool digitsLeft = next != integerDigits.rend();
        if (isDigitSlot(slot)) {
            out[pos] = digitsLeft ? *next++ : ' ';
        } else if (slot == ',') {
            out[pos] = digitsLeft ? (picture.italian ? '.' : ',') : ' ';
        } else {
            continue;
        }
        if (!digitsLeft && signPending) out[pos] = '-', signPending = false;
    }
    if (point < mask.size()) out[point] = picture.italian ? ',' : '.';
    auto nextDecimal = decimalDigits.begin();
    for (auto pos = point; pos < mask.size(); ++pos)
        if (isDigitSlot(mask[pos])) out[pos] = *nextDecimal++;
    return out;
}

std::string TRANSFORM(const Numeric& value, std::string_view picture) {
    return TRANSFORM(value, Picture::parse(picture));
}

std::string TRANSFORM(std::string_view text, const Picture& picture) {
    if (picture.mask.empty()) return picture.upper ? upperText(text) : std::string(text);
    std::string out;
    std::size_t pos = 0;
    for (char slot : picture.mask) {
        if (!isDigitSlot(slot) && !isTextSlot(slot)) {
            out += slot;
            continue;
        }
        char32_t c = pos < text.size() ? nextCodePoint(text, pos) : U' ';
        if (picture.upper || slot == '!') c = upperChar(c);
        appendUtf8(out, c);
    }
    return out;
}

bool parsePictureNumber(std::string_view text, const Picture& picture, std::int64_t& units) {
    // Far beyond any picture, and safe from overflow however many decimals follow.
    constexpr std::int64_t kLargest = INT64_MAX / 10;
    const char thousands = picture.italian ? '.' : ',';
    const char point = picture.italian ? ',' : '.';
    const int decimals = picture.decimalSlots();
    const bool grouped = picture.mask.find(',') != std::string::npos;
    std::int64_t value = 0;
    int seenDecimals = -1;
    bool negative = false, anyDigit = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        char c = text[at];
        // Where the picture has no thousands positions a "." can only be the decimal point.
        if (picture.italian && c == '.' && (!grouped || !groupsThousands(text, at))) c = ',';
        if (c == ' ') continue;
        if (c == thousands && seenDecimals < 0) {
            if (!grouped) return false;
            continue;
        }
        if (c == '-' && !negative && !anyDigit) {
            negative = true;
        } else if (c == point && seenDecimals < 0 && decimals > 0) {
            seenDecimals = 0;
        } else if (c >= '0' && c <= '9' && seenDecimals < decimals && value < kLargest / 10) {
            value = value * 10 + (c - '0');
            anyDigit = true;
            if (seenDecimals >= 0) ++seenDecimals;
        } else {
            return false;
        }
    }
    for (int d = std::max(seenDecimals, 0); d < decimals; ++d) {
        if (value > kLargest / 10) return false;
        value *= 10;
    }
    units = negative ? -value : value;
    return true;
}

}  // namespace zup::support
