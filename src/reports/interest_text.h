#pragma once

#include <string>

#include "reports/interest_statement.h"

namespace zup::reports {

// The statement as the dialog "Scalare e interessi" shows it and the report prints it: the
// period and rates, one row per value date, then the seven labelled totals. CRLF line ends.
std::string interestText(const InterestStatement& statement);

// The conventions the figures follow, in one line for the dialog.
inline constexpr const char* kInterestConventions =
    "Saldo per valuta: riporto + movimenti con valuta fino al giorno. Numeri = saldo x giorni, "
    "arrotondati all'unità; interessi = numeri x tasso / 36500; giacenza media sul saldo "
    "contabile; bollo 34,20 x giorni / 365 oltre 5.000,00 di giacenza.";

}  // namespace zup::reports
