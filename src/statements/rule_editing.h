#pragma once

#include <optional>
#include <string>
#include <vector>

#include "statements/category_rules.h"

namespace zup::statements {

// The account's rules, kept in its settings file, changed as the user asks. A rule that
// ruleProblem refuses is not kept: the user is told why and nothing is written.

// The account's rules in the order they apply. Nothing, after the user has been told, when its
// settings file cannot be read.
std::optional<std::vector<CategoryRule>> accountRules(const std::string& basePath);

// Adds a rule after the account's others. False, after the user has been told, when the rule
// cannot be kept or the file could not be read or written; it is then as it was.
bool addAccountRule(const std::string& basePath, const CategoryRule& rule);

// Takes the rule at `index` (from 0) out of the account's rules, or moves it one place earlier
// (`by` -1) or later (+1); the rules as they are then. An index or a move out of the list
// changes nothing. Nothing, after the user has been told, when the settings file could not be
// read or written; it is then as it was.
std::optional<std::vector<CategoryRule>> deleteAccountRule(const std::string& basePath,
                                                           std::size_t index);
std::optional<std::vector<CategoryRule>> moveAccountRule(const std::string& basePath,
                                                         std::size_t index, int by);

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
