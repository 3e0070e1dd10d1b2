#pragma once

#include <string_view>

#include "statements/statement_row.h"

namespace zup::statements {

// An OFX statement, 1.x (SGML: leaf elements without end tags) or 2.x (XML), QFX alike: every
// STMTTRN, booked on DTPOSTED (DTUSER is the card's own date and is not used), valued on
// DTAVAIL when there is one, with TRNAMT as signed, FITID as the reference, CHECKNUM as the
// cheque's number and the payee's name and MEMO (else the transaction type) as the description.
// The statement's currency is CURDEF, a transaction in another one (its CURRENCY) is not taken;
// the account is BANKACCTFROM's ACCTID, the closing balance LEDGERBAL's.
Statement readOfx(std::string_view bytes);

}  // namespace zup::statements
