#pragma once

#include <string>

#include "reports/search.h"
#include "support/drawn_window.h"
#include "support/forms/form_template.h"
#include "support/storage/work_area.h"

namespace zup::reports {

// Form "RICERCA": the criteria of a search.
const support::FormTemplate& searchForm();
inline constexpr int kDateFromField = 101;
inline constexpr int kDateToField = 102;
inline constexpr int kValueFromField = 103;
inline constexpr int kValueToField = 104;
inline constexpr int kCategoryListField = 105;
inline constexpr int kNoteTextField = 106;

// Form "RICERCA2": the result text, read-only, with "Chiudi" and "Stampa"; its caption names
// the number of movements found.
support::FormTemplate searchResultForm(std::size_t count);
inline constexpr int kResultTextField = 101;
inline constexpr int kResultPrintButton = 202;

// The search command of an account window: asks for the criteria, then shows the result.
void RICERCA(support::WorkArea& area, const std::string& basePath,
             support::DrawnWindow* window = nullptr);
// Builds and shows the result of criteria already asked.
void RICERCA2(support::WorkArea& area, const std::string& basePath, const SearchCriteria& criteria,
              support::DrawnWindow* window = nullptr);

}  // namespace zup::reports
