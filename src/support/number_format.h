#pragma once

#include <optional>
#include <string>

#include "support/numeric.h"

namespace zup::support {

// The fixed-width Italian number formats of lists, messages and reports. The optional length
// sets the picture's size; without it the size follows the value's display width (a value read
// straight from a numeric field gets a narrower picture than a computed one).
std::string NSTR(const Numeric& value, std::optional<int> length = std::nullopt);
std::string ENSTR(const Numeric& value, std::optional<int> length = std::nullopt);
std::string EZSTR(const Numeric& value, std::optional<int> length = std::nullopt);
// The absolute value, then a trailing "-" for a negative number or a blank otherwise.
std::string ESSTR(const Numeric& value, std::optional<int> length = std::nullopt,
                  bool showZero = false);

// An amount in the Italian layout with every digit it has, never asterisks and no padding:
// "-96.994.896,80". For figures that leave the program whole (the command line).
std::string exactAmountText(Amount amount);

// The template of `nines` digit positions grouped by three: 7 gives "9,999,999".
std::string groupedNines(int nines);

}  // namespace zup::support
