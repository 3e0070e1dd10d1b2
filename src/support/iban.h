#pragma once

#include <string_view>

namespace zup::support {

// True when the text (leading and trailing blanks aside) is a 27-character IBAN whose check
// digits hold (ISO 13616 modulo 97). Small letters count as their capitals; any other character
// than a letter or a digit makes it invalid.
bool ISIBAN(std::string_view text);

}  // namespace zup::support
