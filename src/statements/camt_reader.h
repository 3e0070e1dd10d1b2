#pragma once

#include <string_view>

#include "statements/statement_row.h"

namespace zup::statements {

// An ISO 20022 camt.053 statement, any version from 001.02 on (the namespace is matched by its
// prefix): every Ntry of every Stmt, booked when its status is BOOK (as text or as Sts/Cd),
// pending otherwise. The amount takes its sign from CdtDbtInd, the reference is AcctSvcrRef,
// the description AddtlNtryInf else the remittance lines (RmtInf/Ustrd) joined.
Statement readCamt(std::string_view bytes);

}  // namespace zup::statements
