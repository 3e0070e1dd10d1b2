#pragma once

#include <string>
#include <vector>

namespace zup::cli {

// "scalare FILE --dal GG/MM/AAAA --al GG/MM/AAAA [--tasso-avere X] [--tasso-dare Y]
// [--password P]": the interest and stamp-duty statement as the dialog "Scalare e interessi"
// shows it, with LF line ends. Returns the process exit code.
int interestCommand(const std::vector<std::string>& arguments);

// "stampa scalare ... --pdf OUT.pdf": the same statement printed as the dialog prints it.
int printInterestCommand(const std::vector<std::string>& arguments);

// "stampa grafico FILE --dal GG/MM/AAAA --al GG/MM/AAAA --pdf OUT.pdf [--password P]": the
// chart of the period as the dialog "Grafico del conto" prints it.
int printChartCommand(const std::vector<std::string>& arguments);

}  // namespace zup::cli
