#pragma once

// Readable values in test failures and parameter names instead of byte dumps.
#include <ostream>

#include "movements/value_date.h"
#include "support/amount.h"
#include "support/date.h"

namespace zup::support {
inline void PrintTo(const Date& date, std::ostream* os) {
    *os << '"' << date.toText() << '"';
}
inline void PrintTo(const Amount& amount, std::ostream* os) {
    *os << amount.toPlainText();
}
}  // namespace zup::support

namespace zup::movements {
inline void PrintTo(const MovementDates& dates, std::ostream* os) {
    *os << '{' << dates.operationDate.toText() << ", " << dates.valueDate.toText() << '}';
}
}  // namespace zup::movements
