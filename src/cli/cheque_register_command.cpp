/*
 * Gives the register of issued cheques from the command line, as text on standard output or as a
 * PDF. Both commands share one parser, and the print command also requires --pdf. The text command
 * opens the account itself under a ConsolePort. The print command hands opening and writing to
 * writeReportPdf, with a body that builds the register and prints it.
 */
#include "cli/cheque_register_command.h"

#include <iostream>
#include <optional>

#include "cli/account_commands_cli.h"
#include "cli/command_arguments.h"
#include "cli/console_port.h"
#include "cli/report_pdf.h"
#include "cli/search_command.h"
#include "movements/cheque_register.h"
#include "movements/cheque_register_form.h"
#include "support/storage/error_rule.h"

namespace zup::cli {

namespace {

struct RegisterArguments {
    std::string file{};
    std::optional<std::string> password{}, pdf{};
};

// --pdf is offered only when withPdf is true, and then it is required. readArguments leaves it
// empty when absent, so the extra test turns that case into nullopt.
std::optional<RegisterArguments> parse(const std::vector<std::string>& arguments, bool withPdf) {
    RegisterArguments parsed;
    OptionValues options = {{"--password", &parsed.password}};
    if (withPdf) options["--pdf"] = &parsed.pdf;
    if (!readArguments(arguments, options, parsed.file) || (withPdf && !parsed.pdf))
        return std::nullopt;
    return parsed;
}

}  // namespace

// shown becomes true only after the text is written, so a refused open, a register not built or an
// abort caught by guarded all give status 1 without reading guarded's own result.
int chequeRegisterCommand(const std::vector<std::string>& arguments) {
    const auto parsed = parse(arguments, false);
    if (!parsed) return usage("assegni FILE [--password P]");
    ConsolePort port;
    bool shown = false;
    support::guarded([&] {
        const auto account = openAccountFile(parsed->file, parsed->password);
        if (!account) return;
        const auto chequeRegister =
            movements::chequeRegister(account->table(), account->basePath());
        if (!chequeRegister) return;
        std::cout << commandLineText(chequeRegister->text);
        shown = true;
    });
    return shown ? 0 : 1;
}

int printChequeRegisterCommand(const std::vector<std::string>& arguments) {
    const auto parsed = parse(arguments, true);
    if (!parsed) return usage("stampa assegni FILE --pdf FILE.pdf [--password P]");
    // The body's return value tells writeReportPdf whether a register was built and printed.
    return writeReportPdf(parsed->file, parsed->password, *parsed->pdf, [](OpenedAccount& account) {
        const auto chequeRegister = movements::chequeRegister(account.table(), account.basePath());
        if (chequeRegister) movements::printChequeRegister(*chequeRegister);
        return chequeRegister.has_value();
    });
}

}  // namespace zup::cli
