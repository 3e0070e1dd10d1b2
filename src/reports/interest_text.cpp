/*
 * Formats an InterestStatement as CRLF text: a title with the period and its day count, the two
 * rates, a blank line, the column heading, one row per stretch of equal balance, then seven
 * labelled totals. Row cells are right-aligned by blank padding, and numbers carry "." between
 * thousands.
 */
#include "reports/interest_text.h"

#include <cstdint>

#include "support/counted.h"
#include "support/number_format.h"

namespace zup::reports {

namespace {

// Whole numbers with "." between thousands.
std::string groupedInteger(WideSum value) {
    std::string digits;
    // Digits are taken from the magnitude by repeated division; testing `digits.empty()` makes
    // zero print as "0".
    for (WideSum rest = value < 0 ? -value : value; digits.empty() || rest > 0; rest /= 10)
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
    std::string text = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A dot goes before a digit when the digits left are a multiple of three: 1234567 becomes
        // "1.234.567".
        if (i > 0 && (digits.size() - i) % 3 == 0) text += '.';
        text += digits[i];
    }
    return text;
}

std::string padLeft(const std::string& text, std::size_t width) {
    // Text longer than the width comes back whole, so a wide figure pushes the following columns
    // right instead of being cut.
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// A row's numbers as the column shows them; only the totals are rounded from the exact sums.
std::string numbersCell(WideSum centDays) {
    // Rounds half up: 12350 cent-days show as 124, 12349 as 123. The rows' shown numbers need not
    // add up to the totals, which are rounded from the exact sums.
    return groupedInteger(centDays / 100 + (centDays % 100 >= 50 ? 1 : 0));
}

std::string rowLine(const InterestRow& row) {
    return row.valueDate.toText() + padLeft(support::exactAmountText(row.balance), 18) +
           padLeft(std::to_string(row.days), 8) + padLeft(numbersCell(row.creditCentDays), 18) +
           padLeft(numbersCell(row.debitCentDays), 18) + "\r\n";
}

}  // namespace

std::string interestText(const InterestStatement& statement) {
    using support::exactAmountText;
    std::string text =
        "SCALARE E INTERESSI dal " + statement.period.from.toText() + " al " +
        statement.period.to.toText() + " (" +
        support::counted(static_cast<std::size_t>(statement.period.days()), "giorno", "giorni") +
        ")\r\nTasso creditore: " + statement.rates.credit.toText() +
        "%   Tasso debitore: " + statement.rates.debit.toText() + "%\r\n\r\n";
    // The heading is the fourth line; printInterestStatement finds it by its text to split the
    // page header from the body.
    text += std::string(kInterestHeading) + "\r\n";
    for (const InterestRow& row : statement.rows)
        text += rowLine(row);
    text += "\r\n";
    text += "Numeri creditori: " + groupedInteger(statement.creditNumbers) + "\r\n";
    text += "Numeri debitori: " + groupedInteger(statement.debitNumbers) + "\r\n";
    text += "Interessi creditori: " + exactAmountText(statement.creditInterest) + "\r\n";
    text += "Interessi debitori: " + exactAmountText(statement.debitInterest) + "\r\n";
    text += "Ritenuta fiscale 26%: " + exactAmountText(statement.withholding) + "\r\n";
    text += "Giacenza media: " + exactAmountText(statement.averageBalance) + "\r\n";
    // The last line has no line break after it.
    text += "Imposta di bollo: " + exactAmountText(statement.stampDuty);
    return text;
}

}  // namespace zup::reports
