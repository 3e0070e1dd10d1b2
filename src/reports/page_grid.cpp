#include "reports/page_grid.h"

#include <cmath>
#include <utility>

#include "support/text_codec.h"

namespace zup::reports {

namespace {

struct GridState {
    double rowPosition = 0;
    int margin = kDefaultLeftMargin;
};

GridState& grid() {
    static GridState state;
    return state;
}

std::string joined(const std::vector<std::string>& texts) {
    std::string text;
    for (const std::string& part : texts) {
        if (&part != &texts.front()) text += ' ';
        text += part;
    }
    return support::O2A(text);
}

// The x where the text is anchored and how, for a call that is not inline.
std::pair<int, Align> anchor(const TPrinter& job, const std::string& text,
                             const PrintTextOptions& options) {
    const int column = options.column.value_or(0);
    if (options.right) {
        const int width = options.width.value_or(static_cast<int>(support::utf8Length(text)));
        return {columnX(job, column + width), Align::Right};
    }
    if (options.centre && !options.width) return {job.nHorzRes() / 2, Align::Centre};
    if (options.centre) return {columnX(job, column + *options.width / 2.0), Align::Centre};
    return {columnX(job, column), Align::Left};
}

}  // namespace

double SETPROW(std::optional<double> position) {
    if (position) grid().rowPosition = *position;
    return grid().rowPosition;
}

int leftMargin() {
    return grid().margin;
}

int setLeftMargin(int columns) {
    return std::exchange(grid().margin, columns);
}

double rowHeight(const TPrinter& job) {
    return static_cast<double>(job.nVertRes()) / kGridRows;
}

int columnX(const TPrinter& job, double column) {
    return static_cast<int>(std::floor((leftMargin() + column) * job.nHorzRes() / kGridColumns));
}

int currentGridRow(const TPrinter& job) {
    if (job.nVertRes() == 0) return 0;
    return static_cast<int>(std::lround(grid().rowPosition * kGridRows / job.nVertRes()));
}

void PRINTTXT(const std::vector<std::string>& texts, TPrinter& job, const PrintFont& font,
              const PrintTextOptions& options) {
    const bool inlineCall = options.column == 0;
    GridState& state = grid();
    if (state.rowPosition == 0) state.rowPosition = 2 * rowHeight(job);
    if (!inlineCall && options.column.value_or(0) == 0) state.rowPosition += rowHeight(job);
    if (texts.empty()) return;

    const std::string text = joined(texts);
    SayStyle style;
    style.color = options.color;
    style.background = options.background;
    if (inlineCall) {
        job.SayAtCurrent(text, font, style);
        return;
    }
    const auto [x, align] = anchor(job, text, options);
    style.align = align;
    job.Say(static_cast<int>(state.rowPosition), x, text, font, style);
}

}  // namespace zup::reports
