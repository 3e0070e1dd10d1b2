#pragma once

#include <string_view>

#include "statements/statement_row.h"

namespace zup::statements {

// An ISO 20022 camt.053 statement, any version from 001.02 on (the namespace is matched by its
// prefix): every Ntry of every Stmt, booked when its status is BOOK (as text or as Sts/Cd),
// pending otherwise. The amount takes its sign from CdtDbtInd, the reference is AcctSvcrRef,
// the cheque's number ChqNb, the description AddtlNtryInf else the remittance lines
// (RmtInf/Ustrd) joined, else the other party's name, else the bank's transaction code. The
// account (IBAN) and its currency are the first statement's; an entry in another currency is
// not taken. A camt.052 or camt.054 is refused with a message that says what it is.
Statement readCamt(std::string_view bytes);

}  // namespace zup::statements
