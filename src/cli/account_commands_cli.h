#pragma once

#include <string>
#include <vector>

namespace zup::cli {

// "nuovo FILE [--sostituisci]": creates an account as the new-account command does.
int newAccountCommand(const std::vector<std::string>& arguments);
// "elenco FILE [--password P]": the live movements in date order, one line each, fields
// separated by a tab.
int listCommand(const std::vector<std::string>& arguments);
// "saldo FILE [--password P]": the balance as the account window's bar shows it.
int balanceCommand(const std::vector<std::string>& arguments);

}  // namespace zup::cli
