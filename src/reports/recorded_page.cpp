#include "reports/recorded_page.h"

namespace zup::reports {

std::vector<TextItem> RecordedPage::texts() const {
    std::vector<TextItem> result;
    for (const PageItem& item : items) {
        if (const auto* text = std::get_if<TextItem>(&item)) result.push_back(*text);
    }
    return result;
}

}  // namespace zup::reports
