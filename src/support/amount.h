#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zup::support {

// A signed sum of money held as whole cents, so that totals of a million movements add up
// exactly. Values enter from table fields ("-1234.56"), from typed text, or from code.
class Amount {
  public:
    constexpr Amount() = default;
    static constexpr Amount fromCents(std::int64_t cents) { return Amount(cents); }

    // Plain decimal text as a numeric field holds it: optional blanks, optional sign, digits,
    // optional "." and up to two decimals. Blank text is zero. nullopt when it is not a number.
    static std::optional<Amount> fromText(std::string_view text);
    // An amount as a user types it, read by the rule of every amount field: "," before the
    // decimals and "." between thousands, but a "." not followed by exactly three digits is the
    // decimal point ("12.5" is 12,50, "5012.34" is 5.012,34, "1.500" is 1.500,00); blanks are
    // ignored, a minus may lead, at most two decimals. nullopt when it holds no such number.
    static std::optional<Amount> fromTyped(std::string_view text);

    constexpr std::int64_t cents() const { return cents_; }
    constexpr bool isZero() const { return cents_ == 0; }
    constexpr bool isNegative() const { return cents_ < 0; }
    constexpr Amount abs() const { return Amount(cents_ < 0 ? -cents_ : cents_); }

    // "-1234.56": the plain form with two decimals, no blanks.
    std::string toPlainText() const;
    void appendPlainText(std::string& out) const;  // the same, added to the end of `out`

    constexpr Amount operator-() const { return Amount(-cents_); }
    constexpr Amount operator+(Amount o) const { return Amount(cents_ + o.cents_); }
    constexpr Amount operator-(Amount o) const { return Amount(cents_ - o.cents_); }
    constexpr Amount& operator+=(Amount o) { return cents_ += o.cents_, *this; }
    constexpr Amount& operator-=(Amount o) { return cents_ -= o.cents_, *this; }

    // The amount divided by a count, rounded half away from zero (averages).
    Amount dividedBy(std::int64_t count) const;

    constexpr auto operator<=>(const Amount&) const = default;

  private:
    constexpr explicit Amount(std::int64_t cents) : cents_(cents) {}
    std::int64_t cents_ = 0;
};

}  // namespace zup::support
