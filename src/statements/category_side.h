#pragma once

#include <string_view>
#include <vector>

#include "movements/categories.h"
#include "support/amount.h"

namespace zup::statements {

// Whether `category` takes money the other way than `amount` goes: an income category on money
// out, or an outgoing one on money in. A category the list does not hold says nothing.
bool againstCategorySide(const std::vector<movements::Category>& categories,
                         std::string_view category, support::Amount amount);

}  // namespace zup::statements
