#include "cli/totals_command.h"

#include <functional>
#include <iostream>
#include <optional>

#include "cli/account_commands_cli.h"
#include "cli/command_arguments.h"
#include "cli/console_port.h"
#include "cli/pdf_print_platform.h"
#include "cli/render_module_loader.h"
#include "reports/general_totals.h"
#include "reports/summary_report.h"
#include "reports/totals.h"
#include "support/storage/error_rule.h"
#include "support/storage/errors.h"

namespace zup::cli {

namespace {

struct Request {
    std::string file{};
    std::optional<std::string> pdf{};
    std::optional<std::string> password{};
};

std::optional<Request> parse(const std::vector<std::string>& arguments, bool withPdf) {
    Request request;
    OptionValues options = {{"--password", &request.password}};
    if (withPdf) options["--pdf"] = &request.pdf;
    if (!readArguments(arguments, options, request.file) ||
        (withPdf && (!request.pdf || request.pdf->empty())))
        return std::nullopt;
    return request;
}

std::string withLineFeeds(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 1);
    for (char c : text)
        if (c != '\r') out += c;
    return out + '\n';
}

using Report = std::function<bool(const OpenedAccount& account)>;

// The account is opened with every check of the open command; only then is there a PDF to write.
int printReport(const std::vector<std::string>& arguments, const char* usage,
                const Report& report) {
    const auto request = parse(arguments, true);
    if (!request) {
        std::cerr << "Uso: zup-cli " << usage << '\n';
        return 2;
    }
    // Loaded before the account is touched: without it there is nothing to print with.
    const LoadedRenderer renderer;
    bool written = false;
    if (renderer.module()) {
        support::guarded([&] {
            const auto account = openAccountFile(request->file, request->password);
            if (!account) return;
            PdfPrintPlatform platform(*renderer.module(), *request->pdf);
            written = report(*account) && platform.written();
        });
    }
    if (written) return 0;
    std::cerr << "PDF non creato: " << *request->pdf << '\n';
    return 1;
}

}  // namespace

int totalsCommand(const std::vector<std::string>& arguments) {
    const auto request = parse(arguments, false);
    if (!request) {
        std::cerr << "Uso: zup-cli totali FILE [--password P]\n";
        return 2;
    }
    ConsolePort port;
    std::optional<reports::GeneralTotals> totals;
    support::guarded([&] {
        if (const auto account = openAccountFile(request->file, request->password))
            totals = reports::computeGeneralTotals(account->table(), account->basePath());
    });
    if (!totals) return 1;
    std::cout << withLineFeeds(reports::totalsText(*totals));
    return 0;
}

int printTotalsCommand(const std::vector<std::string>& arguments) {
    return printReport(arguments, "stampa totali FILE --pdf FILE.pdf [--password P]",
                       [](const OpenedAccount& account) {
                           const auto totals =
                               reports::computeGeneralTotals(account.table(), account.basePath());
                           if (totals)
                               reports::STAMPA(reports::totalsText(*totals), account.basePath());
                           return totals.has_value();
                       });
}

int printSummaryCommand(const std::vector<std::string>& arguments) {
    return printReport(arguments, "stampa riepilogo FILE --pdf FILE.pdf [--password P]",
                       [](const OpenedAccount& account) {
                           reports::RIEPILOGO(account.table(), account.basePath());
                           return true;
                       });
}

}  // namespace zup::cli
