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

void appendShownDate(std::string& out, std::string_view stored) {
    // Blanks, or NULs as other programs leave them, are the empty date.
    if (stored.size() != 8 ||
        stored.find_first_not_of(std::string_view(" \0", 2)) == std::string_view::npos) {
        out.append(10, ' ');
        return;
    }
    out.append(stored.substr(6, 2)).append(1, '/');
    out.append(stored.substr(4, 2)).append(1, '/');
    out.append(stored.substr(0, 4));
}

}  // namespace zup::reports
