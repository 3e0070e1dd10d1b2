#pragma once

#include <string>
#include <string_view>

namespace zup::support {

// The reversible scrambling of the account settings that should not be legible in the file:
// every byte gets its high bit inverted, except that a value made only of blanks, tabs and line
// breaks (or empty) stays as it is. Works on single-byte (Windows-1252) text.
std::string CRYPT(std::string_view bytes);

}  // namespace zup::support
