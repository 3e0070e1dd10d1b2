#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zup::cli {

// "movimento FILE --data GG/MM/AAAA --importo IMPORTO --causale NOME [--valuta GG/MM/AAAA]
// [--assegno N] [--note TESTO] [--password P]": adds a movement as confirming the movement
// form with those values would, and prints it as "elenco" does.
int movementCommand(const std::vector<std::string>& arguments);

// Why a note given on the command line cannot be a note of the account (a control character, a
// character Windows-1252 lacks, bytes that are not UTF-8), naming the character; nothing when
// it can.
std::optional<std::string> noteRefusal(const std::string& note);

}  // namespace zup::cli
