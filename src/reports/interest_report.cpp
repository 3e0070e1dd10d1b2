/*
 * Reads an account's carried-over balance from its settings file and its live movements from the
 * table open in the work area, turns them into an interest statement, and prints a statement's
 * text. readInterestStatement builds on readAccountMovements, which puts the record pointer back
 * whether the read works or aborts. printInterestStatement splits the text at the column heading:
 * the lines above it, the heading and a dash rule become page header lines, and only the rows and
 * totals flow as the body.
 */
#include "reports/interest_report.h"

#include <vector>

#include "accounts/account_settings_io.h"
#include "accounts/account_values.h"
#include "reports/interest_text.h"
#include "reports/memo_print.h"
#include "reports/movement_pass.h"
#include "reports/report_lines.h"
#include "support/clock.h"
#include "support/storage/error_rule.h"
#include "support/storage/errors.h"

namespace zup::reports {

namespace {

// Date, value date and amount of each live movement in record order; computeInterestStatement
// takes them in any order.
std::vector<InterestMovement> liveMovements(support::WorkArea& area) {
    std::vector<InterestMovement> movements;
    forEachMovement(area, [&](const support::RecordView& record, const MovementFields& fields) {
        movements.push_back({record.date(fields.date), record.date(fields.valueDate),
                             record.amount(fields.amount)});
    });
    return movements;
}

}  // namespace

std::optional<AccountMovements> readAccountMovements(support::WorkArea& area,
                                                     const std::string& basePath) {
    // Saved before anything is read so that the pointer can be put back after a success and after
    // an abort alike.
    const std::uint32_t remembered = area.recno();
    std::optional<AccountMovements> read;
    try {
        const support::Amount carried =
            accounts::AccountValues(accounts::readAccountSettings(basePath)).carriedBalance();
        // `read` is assigned only once both the balance and the whole pass are done, so an
        // AbortSignal from either read ends with no value.
        support::underErrorRule([&] { read = AccountMovements{carried, liveMovements(area)}; });
    } catch (const support::AbortSignal&) {
        read.reset();
    }
    // goTo is called only while the area is still in use.
    if (area.used()) area.goTo(remembered);
    return read;
}

std::optional<InterestStatement> readInterestStatement(support::WorkArea& area,
                                                       const std::string& basePath,
                                                       const InterestPeriod& period,
                                                       const InterestRates& rates) {
    const auto read = readAccountMovements(area, basePath);
    if (!read) return std::nullopt;
    return computeInterestStatement(read->carried, read->movements, period, rates);
}

void printInterestStatement(const std::string& text, const std::string& basePath) {
    const accounts::AccountValues values(accounts::readAccountSettings(basePath));
    std::vector<HeaderLine> header = {
        [](const TPrinter&) { return "Data: " + support::today().toText(); },
        {},
        fixedLine("Banca: " + values.bank()),
        fixedLine("IBAN:  " + values.iban()),
        {}};
    // The title, the rates and the column heading head every page, as other reports' do.
    std::string_view body = text;
    // interestText puts the title, the rates and a blank line before the heading. Splitting
    // "TITLE\r\nRATES\r\n\r\n" gives "TITLE", "RATES", "", "", and the last empty piece is
    // dropped, so the header gets two text lines and one blank. A text without the heading is
    // printed whole with only the date, bank and IBAN lines on top.
    if (const std::size_t heading = text.find(kInterestHeading); heading != std::string::npos) {
        std::vector<std::string> top = memoLines(std::string_view(text).substr(0, heading));
        top.pop_back();  // what follows the last line break before the heading
        for (std::string& line : top)
            header.push_back(line.empty() ? HeaderLine{} : fixedLine(std::move(line)));
        header.push_back(fixedLine(std::string(kInterestHeading)));
        header.push_back(fixedLine(std::string(kInterestHeading.size(), '-')));
        // The body starts after the line break that ends the heading; without one it is empty.
        const std::size_t rows = text.find(kLineBreak, heading);
        body =
            rows == std::string::npos ? std::string_view() : body.substr(rows + kLineBreak.size());
    }
    // Both flags on: every page ends with the page-number footer, and the preview opens at the
    // end.
    MEMOPRT(body, "Scalare e interessi", header, true, true);
}

}  // namespace zup::reports
