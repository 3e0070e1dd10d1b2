#pragma once

#include <string>

#include "reports/totals.h"
#include "support/forms/form_template.h"

namespace zup::reports {

// Form "TOTALI": the totals text in a fixed-pitch font, with "Chiudi", "Stampa" and "Stampa
// riepilogo".
const support::FormTemplate& totalsForm();
inline constexpr int kTotalsText = 101;
inline constexpr int kPrintTotalsButton = 202;
inline constexpr int kPrintSummaryButton = 203;

// Shows the text until the user closes the form; both printouts leave it open. The summary
// reads the table afresh, with the window's painting held off meanwhile.
void showTotalsForm(const std::string& text, support::WorkArea& area, const std::string& basePath,
                    const WindowPainting& window);

}  // namespace zup::reports
