/*
 * Lays out the summary's pages on the shared row position set by SETPROW. A section opens with
 * startSectionPage, calls breakPage before each data row and ends with endSectionPage. Each page
 * end resets the row to 0 before the next head.
 */
#include "reports/summary_page.h"

namespace zup::reports {

namespace {

// Just below the top, so that the first new line lands on row 1 instead of the usual row 3.
constexpr double kHeadStart = 0.1;
constexpr int kRuleGap = 2;  // device units between a line's bottom and the rule below it
// The page number ends on the right margin.
constexpr int kRightMarginColumn = kGridColumns - 2 * kDefaultLeftMargin;

// Converts a count of grid columns into device x units. Multiplying before dividing means the
// integer division truncates only once.
int pageFraction(const TPrinter& job, int columns) {
    return job.nHorzRes() * columns / kGridColumns;
}

}  // namespace

void printRight(SummaryPrint& print, const std::string& text, int end, const PrintFont& font,
                Rgb color) {
    PRINTTXT({text}, print.job, font, {.column = end, .right = true, .width = 0, .color = color});
}

void ruleBelowLine(SummaryPrint& print) {
    // The current row's top plus one row height gives the line's bottom; the rule is drawn
    // kRuleGap units below it.
    const int y = static_cast<int>(SETPROW() + rowHeight(print.job)) + kRuleGap;
    print.job.Line(y, pageFraction(print.job, kDefaultLeftMargin), y,
                   pageFraction(print.job, kGridColumns - kDefaultLeftMargin));
}

void startSectionPage(SummaryPrint& print, const SectionHead& head) {
    TPrinter& job = print.job;
    job.StartPage();
    // The head starts near the top, so its first line lands on row 1.
    SETPROW(kHeadStart);
    PRINTTXT({}, job, print.bold);
    PRINTTXT({"BANCA: " + print.bank + "     IBAN: " + print.iban}, job, print.bold);
    printRight(print, "PAG. " + std::to_string(job.page()), kRightMarginColumn, print.bold);
    PRINTTXT({}, job, print.bold);
    PRINTTXT({}, job, print.bold);
    PRINTTXT({head.title}, job, print.bold, {.centre = true});
    PRINTTXT({}, job, print.bold);
    PRINTTXT({}, job, print.bold);
    if (head.firstHeading.empty())
        PRINTTXT({}, job, print.bold);
    else
        PRINTTXT({head.firstHeading}, job, print.bold);
    for (const RightText& heading : head.headings)
        printRight(print, heading.text, heading.end, print.bold);
    ruleBelowLine(print);
    PRINTTXT({}, job, print.bold);
}

bool breakPage(SummaryPrint& print, const SectionHead& head) {
    // No break while the current grid row is at or below kSummaryLastRow.
    if (currentGridRow(print.job) <= kSummaryLastRow) return false;
    PRINTTXT({}, print.job, print.regular);
    ruleBelowLine(print);
    print.job.EndPage();
    // The row goes back to 0 for the new page before its head is printed.
    SETPROW(0);
    startSectionPage(print, head);
    return true;
}

void endSectionPage(SummaryPrint& print) {
    print.job.EndPage();
    SETPROW(0);
}

}  // namespace zup::reports
