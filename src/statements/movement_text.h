#pragma once

#include <string>
#include <string_view>

namespace zup::statements {

// The note of an imported movement: the description as the NOTE field can hold it, cut to its
// 40 characters, with "?" for each character the account's code page (Windows-1252) lacks, so
// that the loss shows. UTF-8.
std::string movementNote(std::string_view description);

// The cheque number a description carries ("ASSEGNO N. 0012345", "ASS.NR 12345", "CHQ 12345"):
// 4 to 12 digits; empty when there is none.
std::string chequeNumber(std::string_view description);

}  // namespace zup::statements
