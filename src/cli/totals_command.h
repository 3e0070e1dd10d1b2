#pragma once

#include <string>
#include <vector>

namespace zup::cli {

// "totali FILE [--password P]": the totals text of the account as the dialog "Totali generali"
// shows it, with LF line ends. Returns the process exit code.
int totalsCommand(const std::vector<std::string>& arguments);

// "stampa totali FILE --pdf OUT.pdf [--password P]" and "stampa riepilogo ...": the printed
// totals and the three-section summary as PDF files, laid out as the program prints them.
int printTotalsCommand(const std::vector<std::string>& arguments);
int printSummaryCommand(const std::vector<std::string>& arguments);

}  // namespace zup::cli
