#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zup::reports {

// What the preview's print dialog asks for.
struct PrintRequest {
    enum class Range { All = 1, CurrentPage = 2, Selection = 3 };
    std::string printer{};
    Range range = Range::All;
    int first = 1;
    int last = 1;
    int copies = 1;
};

// Control ids of the print dialog's checked fields.
inline constexpr int kPrinterField = 101;
inline constexpr int kFirstPageField = 105;
inline constexpr int kLastPageField = 106;

// The first field whose check fails, in the dialog's order; the page fields count only for
// a selection.
std::optional<int> failingPrintField(const PrintRequest& request, int pageCount);

// The pages to draw, in order, in one spooler document: the range once per copy.
std::vector<int> pagesToPrint(const PrintRequest& request, int currentPage, int pageCount);

}  // namespace zup::reports
