/*
 * Runs the interest statement and account chart commands. Each parses its dates, its optional
 * rates and, when printing, a PDF path. requestOf then turns these texts into a period and rates,
 * telling the user about the first bad one and stopping before any account is opened. The text
 * command opens the account under a ConsolePort and writes the statement to standard output. The
 * print commands build the request in a guarded run and hand opening and printing to
 * writeReportPdf, with a body that reads the statement or the chart.
 */
#include "cli/interest_command.h"

#include <iostream>
#include <optional>

#include "cli/account_commands_cli.h"
#include "cli/command_arguments.h"
#include "cli/console_port.h"
#include "cli/report_pdf.h"
#include "cli/search_command.h"
#include "reports/chart_report.h"
#include "reports/interest_report.h"
#include "reports/interest_text.h"
#include "support/message_service.h"
#include "support/storage/error_rule.h"

namespace zup::cli {

namespace {

constexpr const char* kInterestUsage =
    "scalare FILE --dal GG/MM/AAAA --al GG/MM/AAAA [--tasso-avere X] [--tasso-dare Y] "
    "[--password P]";
constexpr const char* kPrintUsage =
    "stampa scalare FILE --dal GG/MM/AAAA --al GG/MM/AAAA [--tasso-avere X] [--tasso-dare Y] "
    "--pdf FILE.pdf [--password P]";

// After a successful parse, from and to always hold a value. credit, debit and pdf depend on the
// command.
struct InterestArguments {
    std::string file{};
    std::optional<std::string> from{}, to{}, credit{}, debit{}, password{}, pdf{};
};

constexpr const char* kChartUsage =
    "stampa grafico FILE --dal GG/MM/AAAA --al GG/MM/AAAA --pdf FILE.pdf [--password P]";

// With withRates false, as for the chart, --tasso-avere and --tasso-dare are not offered, so
// giving them fails the parse. An empty --pdf value is refused here, because readArguments checks
// only the names for emptiness.
std::optional<InterestArguments> parse(const std::vector<std::string>& arguments, bool withPdf,
                                       bool withRates = true) {
    InterestArguments parsed;
    OptionValues options = {
        {"--dal", &parsed.from}, {"--al", &parsed.to}, {"--password", &parsed.password}};
    if (withRates) {
        options["--tasso-avere"] = &parsed.credit;
        options["--tasso-dare"] = &parsed.debit;
    }
    if (withPdf) options["--pdf"] = &parsed.pdf;
    if (!readArguments(arguments, options, parsed.file) || !parsed.from || !parsed.to ||
        (withPdf && (!parsed.pdf || parsed.pdf->empty())))
        return std::nullopt;
    return parsed;
}

// date is written only on success. A text that parses to an empty date is refused like one that
// does not parse.
bool readDate(const std::string& text, support::Date& date) {
    const auto parsed = support::Date::fromText(text);
    if (!parsed || parsed->isEmpty()) {
        support::POPMSG("Data non valida: " + text + ".", support::MessageKind::Info);
        return false;
    }
    date = *parsed;
    return true;
}

// When the option is absent, rate is left as the Request built it, and that counts as success.
bool readRate(const std::optional<std::string>& text, reports::InterestRate& rate) {
    if (!text) return true;
    const auto parsed = reports::InterestRate::fromText(*text);
    if (!parsed) {
        support::POPMSG(reports::rateRefusal(*text), support::MessageKind::Info);
        return false;
    }
    rate = *parsed;
    return true;
}

struct Request {
    reports::InterestPeriod period;
    reports::InterestRates rates;
};

// Tells the user what is wrong with the dates or rates on the way.
std::optional<Request> requestOf(const InterestArguments& arguments) {
    // The || chain stops at the first failure (from, to, credit, debit in that order), so the user
    // gets one message.
    Request request;
    if (!readDate(*arguments.from, request.period.from) ||
        !readDate(*arguments.to, request.period.to) ||
        !readRate(arguments.credit, request.rates.credit) ||
        !readRate(arguments.debit, request.rates.debit))
        return std::nullopt;
    // The period as a whole is checked only after both dates have been read.
    if (const auto refusal = reports::periodRefusal(request.period)) {
        support::POPMSG(*refusal, support::MessageKind::Info);
        return std::nullopt;
    }
    return request;
}

std::optional<std::string> statementText(OpenedAccount& account, const Request& request) {
    const auto statement = reports::readInterestStatement(account.table(), account.basePath(),
                                                          request.period, request.rates);
    if (!statement) return std::nullopt;
    return reports::interestText(*statement);
}

}  // namespace

// The request is checked before the account is opened, so bad dates never open the file. Only text
// actually written gives status 0.
int interestCommand(const std::vector<std::string>& arguments) {
    const auto parsed = parse(arguments, false);
    if (!parsed) return usage(kInterestUsage);
    ConsolePort port;
    bool shown = false;
    support::guarded([&] {
        const auto request = requestOf(*parsed);
        if (!request) return;
        const auto account = openAccountFile(parsed->file, parsed->password);
        if (!account) return;
        if (const auto text = statementText(*account, *request)) {
            std::cout << commandLineText(*text);
            shown = true;
        }
    });
    return shown ? 0 : 1;
}

int printInterestCommand(const std::vector<std::string>& arguments) {
    const auto parsed = parse(arguments, true);
    if (!parsed) return usage(kPrintUsage);
    // request stays empty when requestOf refused or guarded caught an abort, and the command
    // returns 1 before any PDF work.
    std::optional<Request> request;
    support::guarded([&] { request = requestOf(*parsed); });
    if (!request) return 1;
    return writeReportPdf(parsed->file, parsed->password, *parsed->pdf,
                          [&](OpenedAccount& account) {
                              const auto text = statementText(account, *request);
                              if (text) reports::printInterestStatement(*text, account.basePath());
                              return text.has_value();
                          });
}

// The chart uses only the period. No rate options are accepted, so requestOf leaves the rates
// untouched.
int printChartCommand(const std::vector<std::string>& arguments) {
    const auto parsed = parse(arguments, true, false);
    if (!parsed) return usage(kChartUsage);
    std::optional<Request> request;
    support::guarded([&] { request = requestOf(*parsed); });
    if (!request) return 1;
    return writeReportPdf(
        parsed->file, parsed->password, *parsed->pdf, [&](OpenedAccount& account) {
            const auto chart =
                reports::readAccountChart(account.table(), account.basePath(), request->period);
            if (chart) reports::printAccountChart(*chart, account.basePath());
            return chart.has_value();
        });
}

}  // namespace zup::cli
