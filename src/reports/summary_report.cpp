/*
 * Prints the account summary into a single preview job made of three sections: outgoings by group,
 * monthly flows and monthly outgoing detail. Each section fetches its data in one pass, prints its
 * head and then its rows, calling breakPage before each row. It finishes with a rule, the totals
 * and the end of its page. Group names are stored in Windows-1252 and converted to UTF-8 for
 * printing.
 */
#include "reports/summary_report.h"

#include "accounts/account_settings_io.h"
#include "accounts/account_values.h"
#include "reports/summary_data.h"
#include "support/calendar_names.h"
#include "support/clock.h"
#include "support/number_format.h"
#include "support/storage/work_areas.h"
#include "support/text.h"
#include "support/text_codec.h"

namespace zup::reports {

namespace {

using support::Amount;
using support::ENSTR;
using support::EZSTR;

// A figure of the current month calls for attention when it is above the monthly average,
// is not the whole total, and the group recurs in more than half of the months.
bool aboveAverage(const OutgoingGroup& group, int monthCount) {
    // Example: total 1200 over 12 months averages 100. A current month of 150, with 7 movements
    // (14 > 12), is flagged.
    return group.currentMonth > group.total.dividedBy(monthCount) &&
           group.currentMonth != group.total && group.count * 2 > monthCount;
}

Rgb balanceColour(Amount balance) {
    return balance.isNegative() ? kRed : kGreen;
}

// Fills the band of the next row in light grey between the margins; it is drawn before the row's
// text so the text lands on top.
void stripe(SummaryPrint& print) {
    const double top = SETPROW() + rowHeight(print.job);
    const int left = print.job.nHorzRes() * kDefaultLeftMargin / kGridColumns;
    const int right = print.job.nHorzRes() * (kGridColumns - kDefaultLeftMargin) / kGridColumns;
    print.job.FillRect(static_cast<int>(top), left, static_cast<int>(top + rowHeight(print.job)),
                       right, kLightGrey);
}

// An empty line, the rule, an empty line: what separates a section's rows from its total.
void closeRows(SummaryPrint& print) {
    PRINTTXT({}, print.job, print.regular);
    ruleBelowLine(print);
    PRINTTXT({}, print.job, print.regular);
}

std::string monthName(int month) {
    // A month number CMNT has no name for prints as empty text.
    return support::CMNT(month).value_or("");
}

}  // namespace

void printOutgoingRanking(SummaryPrint& print, support::WorkArea& area, support::Date today) {
    const OutgoingRanking ranking = outgoingRanking(area, today);
    const int months = ranking.monthCount;
    const SectionHead head{"RIEPILOGO GENERALE USCITE",
                           "CAUSALE",
                           {{"IMPORTO", 35}, {"MEDIA MENSILE", 50}, {"MESE CORRENTE", 65}}};
    startSectionPage(print, head);
    int stripes = 0;
    Amount total, currentMonth;
    for (const OutgoingGroup& group : ranking.groups) {
        // After a page break the count restarts, so each page opens with a striped row.
        if (breakPage(print, head)) stripes = 0;
        if (++stripes % 2 == 1) stripe(print);
        PRINTTXT({support::cp1252ToUtf8(group.name)}, print.job, print.bold);
        printRight(print, ENSTR(group.total), 35, print.regular);
        printRight(print, EZSTR(group.total.dividedBy(months)), 48, print.regular);
        printRight(print, EZSTR(group.currentMonth), 63, print.regular,
                   aboveAverage(group, months) ? kRed : kBlack);
        total += group.total;
        currentMonth += group.currentMonth;
    }
    closeRows(print);
    PRINTTXT({"TOTALE USCITE"}, print.job, print.bold);
    printRight(print, ENSTR(total), 35, print.regular);
    printRight(print, EZSTR(total.dividedBy(months)), 48, print.regular);
    // The current month's total is red when it is above the average of all totals.
    printRight(print, ENSTR(currentMonth), 63, print.regular,
               currentMonth > total.dividedBy(months) ? kRed : kBlack);
    endSectionPage(print);
}

void printMonthlyFlows(SummaryPrint& print, support::WorkArea& area, support::Date today) {
    const MonthlyFlows flows = monthlyFlows(area, today);
    const int months = flows.monthCount;
    const SectionHead head{
        "RIEPILOGO MENSILE", "", {{"ENTRATE", 35}, {"USCITE", 45}, {"SALDO", 55}}};
    startSectionPage(print, head);
    Amount inflows, outflows;
    // Only the first monthCount months are printed: with monthCount 5, January to May.
    for (int m = 1; m <= months; ++m) {
        const Amount in = flows.inflows[static_cast<std::size_t>(m - 1)];
        const Amount out = flows.outflows[static_cast<std::size_t>(m - 1)];
        PRINTTXT({support::upperText(monthName(m))}, print.job, print.bold);
        printRight(print, EZSTR(in), 35, print.regular);
        printRight(print, EZSTR(out), 45, print.regular);
        printRight(print, EZSTR(in - out), 55, print.regular, balanceColour(in - out));
        inflows += in;
        outflows += out;
    }
    closeRows(print);
    PRINTTXT({"TOTALE"}, print.job, print.bold);
    printRight(print, ENSTR(inflows), 35, print.regular);
    printRight(print, ENSTR(outflows), 45, print.regular);
    printRight(print, ENSTR(inflows - outflows), 55, print.regular,
               balanceColour(inflows - outflows));
    PRINTTXT({}, print.job, print.regular);
    PRINTTXT({"MEDIE MENSILI"}, print.job, print.bold);
    printRight(print, EZSTR(inflows.dividedBy(months)), 35, print.regular);
    printRight(print, EZSTR(outflows.dividedBy(months)), 45, print.regular);
    // Green when inflows exceed outflows, red otherwise, including when they are equal.
    printRight(print, EZSTR((inflows - outflows).dividedBy(months)), 55, print.regular,
               inflows > outflows ? kGreen : kRed);
    endSectionPage(print);
}

void printOutgoingDetail(SummaryPrint& print, support::WorkArea& area, support::Date today) {
    const MonthlyOutgoings entries = monthlyOutgoings(area, today);
    const SectionHead head{"DETTAGLIO USCITE", "CAUSALE", {{"IMPORTO", 35}}};
    startSectionPage(print, head);
    Amount subtotal, total;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const MonthlyOutgoing& entry = entries[i];
        breakPage(print, head);
        PRINTTXT({support::cp1252ToUtf8(entry.name)}, print.job, print.regular);
        printRight(print, ENSTR(entry.amount), 35, print.regular);
        subtotal += entry.amount;
        const bool last = i + 1 == entries.size();
        // Rows of a month keep printing until the next entry is in a different month; only then
        // does the month's subtotal line follow.
        if (!last && entries[i + 1].month == entry.month) continue;
        PRINTTXT({"Totale uscite " + monthName(entry.month) + ": "}, print.job, print.bold,
                 {.column = 42});
        PRINTTXT({ENSTR(subtotal)}, print.job, print.regular, {.column = 0});
        // No empty line after the last month, since closeRows adds one.
        if (!last) PRINTTXT({}, print.job, print.regular);
        total += subtotal;
        // The subtotal starts from zero for the next month.
        subtotal = Amount();
    }
    closeRows(print);
    PRINTTXT({"TOTALE USCITE"}, print.job, print.bold);
    printRight(print, ENSTR(total), 35, print.regular);
    endSectionPage(print);
}

void RIEPILOGO(support::WorkArea& area, const std::string& basePath) {
    const accounts::AccountValues values(accounts::readAccountSettings(basePath));
    // Selected for the job, which goes back to the record it started on when it ends.
    const support::AreaSelection selected(area);
    TPrinter job("Riepilogo", true);
    SummaryPrint print{job, job.CreateFont("Arial", 10), job.CreateFont("Arial", 10, true),
                       std::string(support::trimmed(values.bank())), values.iban()};
    // Read once, so all three sections use the same day.
    const support::Date today = support::today();
    printOutgoingRanking(print, area, today);
    printMonthlyFlows(print, area, today);
    printOutgoingDetail(print, area, today);
    job.Preview();
}

}  // namespace zup::reports
