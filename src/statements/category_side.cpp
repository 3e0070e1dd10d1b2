/*
 * Finds a category by name, ignoring trailing blanks, and compares its direction with the amount's
 * sign. Names not in the list give false.
 */
#include "statements/category_side.h"

#include "support/text.h"

namespace zup::statements {

bool againstCategorySide(const std::vector<movements::Category>& categories,
                         std::string_view category, support::Amount amount) {
    const std::string_view wanted = support::trimRight(category);
    for (const movements::Category& known : categories)
        if (support::trimRight(known.name) == wanted)
            return movements::isMoneyIn(known.direction) != (amount > support::Amount());
    return false;
}

}  // namespace zup::statements
