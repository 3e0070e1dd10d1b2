#pragma once

#include <cstdint>

#include "support/amount.h"

namespace zup::support {

// A number on its way to a picture: an exact decimal (units / 10^scale) that remembers where
// it came from. A value read straight from a numeric table field keeps that field's integer
// width, which gives it a narrower default picture than a computed value; any arithmetic on it
// (sum, sign change, absolute value) makes it a computed number again.
class Numeric {
  public:
    Numeric(std::int64_t integer) : units_(integer), scale_(0) {}  // NOLINT: implicit on purpose
    Numeric(int integer) : Numeric(static_cast<std::int64_t>(integer)) {}  // NOLINT
    Numeric(Amount amount) : units_(amount.cents()), scale_(2) {}          // NOLINT
    static Numeric scaled(std::int64_t units, int scale) { return Numeric(units, scale, 0); }

    // A value as read from a numeric field of the given length and decimals.
    static Numeric fromField(std::int64_t units, int scale, int fieldLength, int fieldDecimals);
    static Numeric fromField(Amount amount, int fieldLength, int fieldDecimals) {
        return fromField(amount.cents(), 2, fieldLength, fieldDecimals);
    }

    std::int64_t units() const { return units_; }
    int scale() const { return scale_; }
    bool isZero() const { return units_ == 0; }
    bool isNegative() const { return units_ < 0; }
    Numeric abs() const { return Numeric(units_ < 0 ? -units_ : units_, scale_, 0); }

    // Characters the integer part takes with its sign when shown without a picture: the
    // field's integer width for a field value, else 10 (20 when that is too narrow).
    int displayWidth() const;

    // The value with exactly `decimals` decimals, rounded half away from zero.
    std::int64_t roundedUnits(int decimals) const;

  private:
    Numeric(std::int64_t units, int scale, int fieldWidth)
        : units_(units), scale_(scale), fieldWidth_(fieldWidth) {}
    std::int64_t units_;
    int scale_;
    int fieldWidth_ = 0;  // 0: a computed number
};

}  // namespace zup::support
