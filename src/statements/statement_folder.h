#pragma once

#include <string>

namespace zup::statements {

// The folder the file dialogs for a bank statement open in: the folder of the last statement
// chosen, kept in section "Estratti", key "Cartella" of the user file `userFile`, with a trailing
// "/", while it still exists; else `otherwise`.
std::string statementFolder(const std::string& userFile, const std::string& otherwise);

// Keeps the folder of `statement` (a file just chosen) for the next time. A user file that
// cannot be written is left as it was: the dialog then opens where it did before.
void rememberStatementFolder(const std::string& userFile, const std::string& statement);

}  // namespace zup::statements
