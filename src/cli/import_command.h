#pragma once

#include <string>
#include <vector>

namespace zup::cli {

// "importa FILE ESTRATTO [--colonne RUOLI] [--prova] [--tutti] [--password P]": imports the new
// rows of a bank statement into the account and prints a summary line, then, on the standard
// error, every row left out with why; with --prova writes nothing and prints the movements it
// would write as "elenco" does; with --tutti also imports the probable duplicates and a
// statement of another account. 0 when every row was written or accounted for, 3 when some
// movement of the file could not be read (the others are written), 1 when refused.
int importCommand(const std::vector<std::string>& arguments);

}  // namespace zup::cli
