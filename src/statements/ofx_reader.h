#pragma once

#include <string_view>

#include "statements/statement_row.h"

namespace zup::statements {

// An OFX statement, 1.x (SGML: leaf elements without end tags) or 2.x (XML), QFX alike: every
// STMTTRN, booked on DTPOSTED (DTUSER is the card's own date and is not used), valued on
// DTAVAIL when there is one, with TRNAMT as signed, FITID as the reference and NAME else MEMO
// as the description.
Statement readOfx(std::string_view bytes);

}  // namespace zup::statements
