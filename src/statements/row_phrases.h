#pragma once

#include <string_view>

namespace zup::statements {

// The words of a bank's statement that make a row something other than a movement.

// A balance or the money available, wherever its phrase stands in the cell ("Saldo contabile
// iniziale in Euro", "|SALDO FINALE", "Disponibilità al 31/01"). A payment that merely
// mentions a balance ("SALDO FATTURA 12") is not one.
bool isBalancePhrase(std::string_view cell);

// A total ("Totale", "Totale movimenti", "Summe"): the cell's first word.
bool isTotalPhrase(std::string_view cell);

// A movement the bank has not booked yet, or dropped: "Autorizzato", "NON CONTABILIZZATO",
// "In attesa", "PENDING", "REVERTED"...
bool isPendingPhrase(std::string_view cell);

// Whether `text` holds `part`, ASCII letters compared without regard to case.
bool containsWithoutCase(std::string_view text, std::string_view part);

}  // namespace zup::statements
