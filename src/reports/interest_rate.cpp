#include "reports/interest_rate.h"

#include "support/picture.h"
#include "support/text.h"

namespace zup::reports {

std::optional<InterestRate> InterestRate::fromText(std::string_view text) {
    // Read as every amount field reads a figure: "3,5" and "3.5" are the same rate.
    static const support::Picture kRate = support::Picture::parse("@E 999.9999");
    // A blank field is no rate; marks without a digit are no figure.
    if (!support::trimmed(text).empty() && text.find_first_of("0123456789") == text.npos)
        return std::nullopt;
    std::int64_t units = 0;
    if (!support::parsePictureNumber(text, kRate, units) || units < 0 || units > kHighest)
        return std::nullopt;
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
    // A field's text comes blank-padded to its width; the message quotes only what was typed.
    return "Tasso non valido: " + std::string(support::trimLeft(support::trimRight(typed))) +
           ".;Il tasso è una percentuale annua da 0 a 100, al massimo con 4 decimali.";
}

}  // namespace zup::reports
