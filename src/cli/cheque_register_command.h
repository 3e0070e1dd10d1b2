#pragma once

#include <string>
#include <vector>

namespace zup::cli {

// "assegni FILE [--password P]": the register of issued cheques, as its dialog shows it, with
// LF line ends.
int chequeRegisterCommand(const std::vector<std::string>& arguments);
// "stampa assegni FILE --pdf OUT.pdf [--password P]": the printed register.
int printChequeRegisterCommand(const std::vector<std::string>& arguments);

}  // namespace zup::cli
