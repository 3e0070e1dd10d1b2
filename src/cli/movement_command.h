#pragma once

#include <string>
#include <vector>

namespace zup::cli {

// "movimento FILE --data GG/MM/AAAA --importo IMPORTO --causale NOME [--valuta GG/MM/AAAA]
// [--assegno N] [--note TESTO] [--password P]": adds a movement as confirming the movement
// form with those values would, and prints it as "elenco" does.
int movementCommand(const std::vector<std::string>& arguments);

}  // namespace zup::cli
