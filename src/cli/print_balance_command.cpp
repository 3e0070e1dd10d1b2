#include "cli/print_balance_command.h"

#include <iostream>
#include <optional>

#include "cli/account_commands_cli.h"
#include "cli/command_arguments.h"
#include "cli/pdf_print_platform.h"
#include "cli/render_module_loader.h"
#include "reports/balance.h"
#include "reports/balance_sheet.h"
#include "support/storage/errors.h"

namespace zup::cli {

namespace {

struct BalanceRequest {
    std::string file{};
    std::string pdf{};
    std::optional<std::string> password{};
};

std::optional<BalanceRequest> parse(const std::vector<std::string>& arguments) {
    BalanceRequest request;
    std::optional<std::string> pdf;
    if (!readArguments(arguments, {{"--pdf", &pdf}, {"--password", &request.password}},
                       request.file) ||
        !pdf || pdf->empty())
        return std::nullopt;
    request.pdf = *pdf;
    return request;
}

// The account is opened as "saldo" opens it, every check of the open command included; only
// then is there a PDF to write.
bool printBalance(const BalanceRequest& request, const reports::RenderModule& renderer) {
    const auto account = openAccountFile(request.file, request.password);
    if (!account) return false;
    PdfPrintPlatform platform(renderer, request.pdf);
    const auto balance = reports::computeBalance(account->table(), account->basePath());
    if (balance) reports::printBalanceSheet(*balance, account->basePath());
    return balance && platform.written();
}

}  // namespace

int printBalanceCommand(const std::vector<std::string>& arguments) {
    const auto request = parse(arguments);
    if (!request) {
        std::cerr << "Uso: zup-cli stampa saldo FILE.DBF --pdf FILE.pdf [--password P]\n";
        return 2;
    }
    // Loaded before the account is touched: without it there is nothing to print with.
    const LoadedRenderer renderer;
    try {
        if (renderer.module() && printBalance(*request, *renderer.module())) return 0;
    } catch (const support::AbortSignal&) {
        // The error handler has already said why.
    }
    std::cerr << "PDF non creato: " << request->pdf << '\n';
    return 1;
}

}  // namespace zup::cli
