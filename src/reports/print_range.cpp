#include "reports/print_range.h"

namespace zup::reports {

std::optional<int> failingPrintField(const PrintRequest& request, int pageCount) {
    if (request.printer.empty()) return kPrinterField;
    if (request.range != PrintRequest::Range::Selection) return std::nullopt;
    if (request.first < 1 || request.first > pageCount) return kFirstPageField;
    if (request.last < request.first || request.last < 1 || request.last > pageCount)
        return kLastPageField;
    return std::nullopt;
}

std::vector<int> pagesToPrint(const PrintRequest& request, int currentPage, int pageCount) {
    int first = 1, last = pageCount;
    if (request.range == PrintRequest::Range::CurrentPage) first = last = currentPage;
    if (request.range == PrintRequest::Range::Selection) {
        first = request.first;
        last = request.last;
    }
    std::vector<int> pages;
    for (int copy = 0; copy < request.copies; ++copy) {
        for (int page = first; page <= last; ++page)
            pages.push_back(page);
    }
    return pages;
}

}  // namespace zup::reports
