#pragma once

#include <string>

#include "support/drawn_window.h"
#include "support/forms/form_template.h"
#include "support/storage/work_area.h"

namespace zup::reports {

// Form "SCALARE": the period and the rates, the conventions in a note line, the statement in a
// fixed-pitch font, with "Calcola", "Chiudi" and "Stampa".
const support::FormTemplate& interestForm();
inline constexpr int kInterestFromField = 101;
inline constexpr int kInterestToField = 102;
inline constexpr int kInterestCreditField = 103;
inline constexpr int kInterestDebitField = 104;
inline constexpr int kInterestText = 105;
inline constexpr int kInterestPrintButton = 202;
inline constexpr int kInterestCalculateButton = 203;

// The interest statement of the account whose table is open in `area`, in the dialog "Scalare e
// interessi", proposed for the current year up to today. Returns when the dialog closes; the
// window's drawing is held back while the table is read.
void SCALARE(support::WorkArea& area, const std::string& basePath,
             support::DrawnWindow* window = nullptr);

}  // namespace zup::reports
