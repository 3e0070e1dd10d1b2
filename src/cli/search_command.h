#pragma once

#include <string>
#include <vector>

namespace zup::cli {

// "ricerca FILE [--dal GG/MM/AAAA] [--al GG/MM/AAAA] [--valuta-dal GG/MM/AAAA]
// [--valuta-al GG/MM/AAAA] [--causale NOME] [--note TESTO] [--password P]": the result text of
// the search, as its dialog shows it, with LF line ends.
int searchCommand(const std::vector<std::string>& arguments);
// "stampa ricerca FILE [the same criteria] --pdf OUT.pdf [--password P]": the printed result.
int printSearchCommand(const std::vector<std::string>& arguments);

// A dialog's text (CR LF between lines) as the command line writes it: LF after every line.
std::string commandLineText(const std::string& dialogText);

}  // namespace zup::cli
