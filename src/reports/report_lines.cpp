#include "reports/report_lines.h"

namespace zup::reports {

std::string_view withoutHeading(std::string_view text) {
    for (int line = 0; line < 2; ++line) {
        const std::size_t end = text.find(kLineBreak);
        if (end == std::string_view::npos) return {};
        text.remove_prefix(end + kLineBreak.size());
    }
    return text;
}

void appendShownDate(std::string& out, support::Date date) {
    if (date.isEmpty())
        out.append(10, ' ');
    else
        date.appendText(out);
}

}  // namespace zup::reports
