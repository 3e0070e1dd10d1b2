#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/storage/record_view.h"

namespace zup::cli {

// "nuovo FILE [--sostituisci]": creates an account as the new-account command does.
int newAccountCommand(const std::vector<std::string>& arguments);
// "elenco FILE [--password P]": the live movements in date order, one line each, fields
// separated by a tab.
int listCommand(const std::vector<std::string>& arguments);
// "saldo FILE [--password P]": the balance as the account window's bar shows it.
int balanceCommand(const std::vector<std::string>& arguments);

// Runs the open command on an account file, refusing a missing or wrong password without a
// prompt; the account's base path, its table then the current work area.
std::optional<std::string> openAccountFile(const std::string& file,
                                           const std::optional<std::string>& password);
// One movement as "elenco" prints it.
void printMovement(const support::RecordView& movement);

}  // namespace zup::cli
