#pragma once

#include <string>
#include <vector>

namespace zup::movements {

// The notes already used in the account whose table is the current work area, for the
// note field of movement entry: walked in the controlling order, a note is left out when an
// entry met before begins with it; sorted ascending. The current record is the same
// afterwards. A failure while walking keeps what was gathered. Texts are UTF-8.
std::vector<std::string> ANOTE();

}  // namespace zup::movements
