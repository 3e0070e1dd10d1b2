/*
 * Prints a search result in the preview with the memo printer, under a page header built from
 * today's date, the result's bank and IBAN, the search column heading and a rule. The result text
 * goes through withoutHeading before printing. A scoped guard holds the job in landscape for the
 * call and restores portrait afterwards.
 */
#include "reports/search_print.h"

#include "reports/memo_print.h"
#include "reports/print_platform.h"
#include "reports/search_text.h"
#include "support/clock.h"

namespace zup::reports {

namespace {

// The set-up goes back to portrait even when printing fails half-way.
struct Landscape {
    Landscape() { PRNLANDSCAPE(); }
    ~Landscape() { PRNPORTRAIT(); }
    Landscape(const Landscape&) = delete;
    Landscape& operator=(const Landscape&) = delete;
};

}  // namespace

void printSearchResult(const SearchResult& result) {
    // The date line is a callback taking the printer, not fixed text like the other lines.
    const std::vector<HeaderLine> header = {
        fixedLine("MOVIMENTI"),
        {},
        [](const TPrinter&) { return "Data: " + support::today().toText(); },
        {},
        fixedLine("Banca: " + result.bank),
        fixedLine("IBAN:  " + result.iban),
        {},
        fixedLine(std::string(kSearchHeading)),
        fixedLine(std::string(kSearchWidth, '-')),
    };
    // Constructed right before MEMOPRT, so its destructor runs after the print returns or throws.
    const Landscape landscape;
    MEMOPRT(withoutHeading(result.text), "Movimenti", header, true, true);
}

}  // namespace zup::reports
