#pragma once

#include <string>
#include <string_view>

#include "statements/statement_row.h"

namespace zup::statements {

// The note of an imported movement: the description as the NOTE field can hold it, cut to its
// 40 characters, with "?" for each character the account's code page (Windows-1252) lacks, so
// that the loss shows. UTF-8.
std::string movementNote(std::string_view description);

// The cheque number a description carries ("ASSEGNO N. 0012345", "ASS.NR 12345", "CHQ 12345"):
// 4 to 12 digits; empty when there is none.
std::string chequeNumber(std::string_view description);

// The cheque number of a row: the one the file gives (OFX CHECKNUM), else the one its
// description carries; empty when it has none or the number is longer than the ASSEGNO field.
std::string rowCheque(const StatementRow& row);

// A cheque number without its leading zeros and blanks: "0012345" on a statement is cheque
// 12345 in the books.
std::string_view chequeDigits(std::string_view number);

}  // namespace zup::statements
