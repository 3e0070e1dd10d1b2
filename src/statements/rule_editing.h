#pragma once

#include <optional>
#include <string>
#include <vector>

#include "statements/category_rules.h"

namespace zup::statements {

// Puts `rule` in place of the account's rule at `index` (from 0), where it keeps its place in
// the order; the rules as they are then. An index out of the list changes nothing. Nothing,
// after the user has been told, when the settings file could not be read or written; it is then
// as it was.
std::optional<std::vector<CategoryRule>> editAccountRule(const std::string& basePath,
                                                         std::size_t index,
                                                         const CategoryRule& rule);

// Adds `rule` after the account's others; the rules as they are then, or nothing as above.
std::optional<std::vector<CategoryRule>> appendAccountRule(const std::string& basePath,
                                                           const CategoryRule& rule);

}  // namespace zup::statements
