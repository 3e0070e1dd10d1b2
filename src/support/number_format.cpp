#include "support/number_format.h"

#include <algorithm>

#include "support/picture.h"

namespace zup::support {

namespace {

// The template of the largest digit count a picture here may take.
constexpr int kMaxNines = 15;

int integerLength(const Numeric& value, std::optional<int> length) {
    if (length) return *length;
    const int width = value.displayWidth();
    return width == 20 ? 10 : width;
}

int amountLength(const Numeric& value, std::optional<int> length) {
    if (length) return *length;
    const int width = value.displayWidth();
    return width == 10 ? 10 : width + 2;
}

std::string amountPicture(const Numeric& value, std::optional<int> length, bool blankZero) {
    const int nines = amountLength(value, length) - 2;
    return std::string(blankZero ? "@ZE " : "@E ") + groupedNines(nines) + ".99";
}

}  // namespace

std::string groupedNines(int nines) {
    nines = std::clamp(nines, 1, kMaxNines);
    std::string out;
    for (int i = 0; i < nines; ++i) {
        if (i > 0 && (nines - i) % 3 == 0) out += ',';
        out += '9';
    }
    return out;
}

std::string exactAmountText(Amount amount) {
    const std::int64_t cents = amount.cents();
    // Unsigned, so that the most negative amount has a magnitude too.
    const std::uint64_t magnitude =
        cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    const std::string whole = std::to_string(magnitude / 100);
    std::string text = cents < 0 ? "-" : "";
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) text += '.';
        text += whole[i];
    }
    const auto part = static_cast<int>(magnitude % 100);
    text += ',';
    text += static_cast<char>('0' + part / 10);
    text += static_cast<char>('0' + part % 10);
    return text;
}

std::string NSTR(const Numeric& value, std::optional<int> length) {
    return TRANSFORM(value, "@E " + groupedNines(integerLength(value, length)));
}

std::string ENSTR(const Numeric& value, std::optional<int> length) {
    return TRANSFORM(value, amountPicture(value, length, false));
}

std::string EZSTR(const Numeric& value, std::optional<int> length) {
    return TRANSFORM(value, amountPicture(value, length, true));
}

std::string ESSTR(const Numeric& value, std::optional<int> length, bool showZero) {
    const std::string picture = amountPicture(value, length, !showZero);
    return TRANSFORM(value.abs(), picture) + (value.isNegative() ? '-' : ' ');
}

}  // namespace zup::support
