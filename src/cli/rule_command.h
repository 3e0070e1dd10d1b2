#pragma once

#include <string>
#include <vector>

namespace zup::cli {

// "regola FILE [--contiene TESTO | --uguale TESTO] [--causale NOME] [--entrate | --uscite]
// [--password P]": adds a rule of the account for its imports, then lists its rules in order;
// without a text, only lists them.
int ruleCommand(const std::vector<std::string>& arguments);

}  // namespace zup::cli
