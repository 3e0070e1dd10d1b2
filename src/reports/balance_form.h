#pragma once

#include <string>

#include "support/amount.h"
#include "support/forms/form_template.h"

namespace zup::reports {

// Form "SALDO": the balance, read-only, with "Chiudi" and "Stampa".
const support::FormTemplate& balanceForm();
inline constexpr int kBalanceField = 101;
inline constexpr int kPrintButton = 202;

// Shows the balance in its form until the user closes it; "Stampa" prints the balance sheet
// of that same figure and leaves the form open.
void showBalanceForm(support::Amount balance, const std::string& basePath);

}  // namespace zup::reports
