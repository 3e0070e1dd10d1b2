#include "reports/interest_rate.h"

namespace zup::reports {

std::optional<InterestRate> InterestRate::fromText(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::int64_t units = 0;
    int decimals = -1;  // -1 until the comma is seen
    bool digits = false;
    for (const char c : text) {
        if (c == ',' && decimals < 0) {
            decimals = 0;
        } else if (c >= '0' && c <= '9' && decimals < kDecimals) {
            units = units * 10 + (c - '0');
            digits = true;
            if (decimals >= 0) ++decimals;
            if (units > kHighest * kScale) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!digits && !text.empty()) return std::nullopt;
    for (int d = decimals < 0 ? 0 : decimals; d < kDecimals; ++d)
        units *= 10;
    if (units > kHighest) return std::nullopt;
    return InterestRate(units);
}

std::string InterestRate::toText() const {
    std::string text = std::to_string(units_ / kScale);
    std::string decimals = std::to_string(kScale + units_ % kScale).substr(1);
    while (!decimals.empty() && decimals.back() == '0')
        decimals.pop_back();
    if (!decimals.empty()) text += ',' + decimals;
    return text;
}

std::string rateRefusal(std::string_view typed) {
    return "Tasso non valido: " + std::string(typed) +
           ".;Il tasso è una percentuale annua da 0 a 100, con la virgola e al massimo 4 "
           "decimali.";
}

}  // namespace zup::reports
