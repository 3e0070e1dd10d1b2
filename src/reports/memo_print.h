#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/tprinter.h"

namespace zup::reports {

// A line of a page header, produced anew at the top of every page (a page number can change);
// an empty function stands for an empty line.
using HeaderLine = std::function<std::string(const TPrinter& job)>;
// A header line that is the same on every page.
HeaderLine fixedLine(std::string line);

// The longest line memo printing puts on paper; longer lines wrap at their last blank.
inline constexpr std::size_t kMemoLineLength = 254;
// Text lines stop on this grid row; the header starts on row 3 of every page.
inline constexpr int kMemoLastRow = 60;

// The text split at its line breaks, long lines wrapped.
std::vector<std::string> memoLines(std::string_view text);

// Prints a ready-made text in a fixed-pitch font with the header on every page and, when asked,
// the page-number footer; in preview mode the preview shows it at the end.
void MEMOPRT(std::string_view text, const std::string& document,
             const std::vector<HeaderLine>& header, bool footer, bool preview);

}  // namespace zup::reports
