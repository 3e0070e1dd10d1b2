#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zup::reports {

// A yearly interest rate in percent, held exactly as ten-thousandths of a percent so that the
// interest comes out of integer arithmetic: "0,5" is 5000, "12,125" is 121250.
class InterestRate {
  public:
    static constexpr int kDecimals = 4;
    static constexpr std::int64_t kScale = 10'000;
    // Rates beyond this are typing mistakes, and it keeps every product of the statement small.
    static constexpr std::int64_t kHighest = 100 * kScale;

    constexpr InterestRate() = default;
    static constexpr InterestRate fromUnits(std::int64_t units) { return InterestRate(units); }

    // Digits with an optional decimal comma (or point) and up to four decimals, from 0 to 100;
    // blank text is zero. nullopt for anything else.
    static std::optional<InterestRate> fromText(std::string_view text);

    constexpr std::int64_t units() const { return units_; }
    constexpr bool isZero() const { return units_ == 0; }
    // "0,5": the decimal comma, no trailing zeros.
    std::string toText() const;

  private:
    constexpr explicit InterestRate(std::int64_t units) : units_(units) {}
    std::int64_t units_ = 0;
};

// The message that refuses a rate typed as `typed`.
std::string rateRefusal(std::string_view typed);

}  // namespace zup::reports
