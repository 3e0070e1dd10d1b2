#pragma once

#include <string>
#include <vector>

namespace zup::cli {

// "importa FILE ESTRATTO [--prova] [--tutti] [--password P]": imports the new rows of a bank
// statement into the account and prints a summary line; with --prova writes nothing and prints
// the movements it would write as "elenco" does; with --tutti also imports the probable
// duplicates.
int importCommand(const std::vector<std::string>& arguments);

}  // namespace zup::cli
