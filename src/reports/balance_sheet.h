#pragma once

#include <string>

#include "support/amount.h"

namespace zup::reports {

// The printed balance sheet, in the preview: today's date, the account's bank and IBAN from
// its settings file, and the balance.
void printBalanceSheet(support::Amount balance, const std::string& basePath);

}  // namespace zup::reports
