#pragma once

#include <string>
#include <vector>

namespace zup::cli {

// "stampa saldo FILE --pdf OUT.pdf [--password P]": the balance sheet of the account as a PDF,
// laid out exactly as the program prints it. Returns the process exit code.
int printBalanceCommand(const std::vector<std::string>& arguments);

}  // namespace zup::cli
