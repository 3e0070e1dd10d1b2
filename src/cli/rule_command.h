#pragma once

#include <string>
#include <vector>

namespace zup::cli {

// "regola FILE [--contiene TESTO | --uguale TESTO] [--causale NOME] [--entrate | --uscite]
// [--elimina N | --su N | --giu N] [--password P]": adds a rule of the account for its imports,
// or deletes or moves one of them, then lists its rules in order; with none of those, only
// lists them.
int ruleCommand(const std::vector<std::string>& arguments);

}  // namespace zup::cli
