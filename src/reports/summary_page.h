#pragma once

#include <string>
#include <vector>

#include "reports/page_grid.h"
#include "reports/tprinter.h"

namespace zup::reports {

// What every page of the summary shares: the job, its two fonts, the account's bank and IBAN.
struct SummaryPrint {
    TPrinter& job;
    PrintFont regular;
    PrintFont bold;
    std::string bank;  // without leading and trailing blanks
    std::string iban;
};

// A column heading or a figure ending at grid column `end`.
struct RightText {
    std::string text;
    int end = 0;
};

// A section's page head: bank, IBAN and page number, the title centred, the headings (the
// first at column 0 unless empty, the others right-aligned), the rule and an empty line.
struct SectionHead {
    std::string title;
    std::string firstHeading;
    std::vector<RightText> headings;
};

// The grid row past which a section starts a new page before a data row.
inline constexpr int kSummaryLastRow = 60;

void startSectionPage(SummaryPrint& print, const SectionHead& head);
// The rule across the page just below the current line.
void ruleBelowLine(SummaryPrint& print);
// Before a data row: past row 60, closes the page with an empty line and the rule and starts
// the next one with its head. True when it did.
bool breakPage(SummaryPrint& print, const SectionHead& head);
// Ends the section's last page, leaving the row position ready for the next page.
void endSectionPage(SummaryPrint& print);

// A text right-aligned to end at grid column `end`, on the current line.
void printRight(SummaryPrint& print, const std::string& text, int end, const PrintFont& font,
                Rgb color = kBlack);

}  // namespace zup::reports
