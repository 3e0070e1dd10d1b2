#pragma once

#include <string>
#include <string_view>

#include "reports/interest_statement.h"

namespace zup::reports {

// The statement as the dialog "Scalare e interessi" shows it and the report prints it: the
// period and rates, one row per value date, then the seven labelled totals. CRLF line ends.
std::string interestText(const InterestStatement& statement);

// The heading of the rows' columns, on the fourth line of the text.
inline constexpr std::string_view kInterestHeading =
    "Valuta                 Saldo  Giorni  Numeri creditori   Numeri debitori";

// The conventions the figures follow, as the dialog's note states them in two lines.
inline constexpr const char* kInterestConventions[] = {
    "Saldo per valuta = riporto + movimenti con valuta fino al giorno; numeri = saldo x giorni, "
    "sommati e arrotondati all'unità.",
    "Interessi = numeri x tasso / 36500; ritenuta 26%; giacenza media sul saldo contabile; "
    "bollo = 34,20 x giorni / 365 oltre 5.000,00."};

}  // namespace zup::reports
