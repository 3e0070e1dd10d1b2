#pragma once

#include <string>

namespace zup::cli {

// Whether the category table holds a category of that name (trailing blanks aside). When it
// does not, the user has been told: of the unknown name, or of the table that could not be read.
bool knownCategory(const std::string& name);

}  // namespace zup::cli
