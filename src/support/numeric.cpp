#include "support/numeric.h"

namespace zup::support {

namespace {

std::int64_t pow10(int n) {
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

int digitCount(std::int64_t magnitude) {
    int count = 1;
    while (magnitude >= 10)
        magnitude /= 10, ++count;
    return count;
}

}  // namespace

Numeric Numeric::fromField(std::int64_t units, int scale, int fieldLength, int fieldDecimals) {
    const int width = fieldDecimals > 0 ? fieldLength - fieldDecimals - 1 : fieldLength;
    return Numeric(units, scale, width > 0 ? width : 1);
}

int Numeric::displayWidth() const {
    if (fieldWidth_ > 0) return fieldWidth_;
    const std::int64_t magnitude = (units_ < 0 ? -units_ : units_) / pow10(scale_);
    return digitCount(magnitude) + (units_ < 0 ? 1 : 0) <= 10 ? 10 : 20;
}

std::int64_t Numeric::roundedUnits(int decimals) const {
    if (decimals >= scale_) return units_ * pow10(decimals - scale_);
    const std::int64_t divisor = pow10(scale_ - decimals);
    const std::int64_t quotient = units_ / divisor;
    const std::int64_t remainder = units_ % divisor;
    if (2 * (remainder < 0 ? -remainder : remainder) < divisor) return quotient;
    return quotient + (units_ < 0 ? -1 : 1);
}

}  // namespace zup::support
