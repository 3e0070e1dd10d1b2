/*
 * Runs the account commands of the command line: each parses its arguments, installs a ConsolePort
 * so that messages go to standard error and questions and file dialogs are answered from the
 * command line, then opens the account through accounts::APRI with a CommandLineWindows that keeps
 * the opened table instead of showing it. The kept table lives in an OpenedAccount, whose
 * destructor closes it when the command body returns or throws. exitStatus turns the guarded run
 * and the body's result into 0 or 1, while a command line that does not parse gets the status of
 * usage.
 */
#include "cli/account_commands_cli.h"

#include <iostream>
#include <optional>

#include "accounts/account_commands.h"
#include "accounts/account_files.h"
#include "accounts/account_password.h"
#include "accounts/base_path.h"
#include "cli/command_arguments.h"
#include "cli/console_port.h"
#include "cli/movement_lines.h"
#include "reports/balance.h"
#include "support/message_service.h"
#include "support/number_format.h"
#include "support/storage/error_rule.h"
#include "support/storage/errors.h"
#include "support/storage/work_areas.h"
#include "support/text.h"
#include "support/text_codec.h"

namespace zup::cli {

namespace {

// The command line has no windows: an account "shown" is one the command may now work on.
class CommandLineWindows : public accounts::AccountWindows {
  public:
    // Reports no account as already open, whatever its base path.
    bool APERTO(const std::string&) const override { return false; }
    // Assigning to the unique_ptr destroys any account kept before, and so closes its table, so
    // only the last one shown survives.
    void APRIFOGLIO(const std::string& basePath, support::WorkArea& table) override {
        shown = std::make_unique<OpenedAccount>(basePath, table);
    }
    void AGGIORNAMRU(const std::string&) override {}
    // listsAll is set by openAccountFile from its `listed` argument, which only the "elenco"
    // command passes as true.
    bool listsEveryMovement() const override { return listsAll; }
    std::unique_ptr<OpenedAccount> shown;
    bool listsAll = false;
};

struct Arguments {
    std::string file{};
    std::optional<std::string> password{};
    bool replace = false;
};

// Only the options this command takes are offered to readArguments, so any other one, such as
// --password given to "nuovo", fails the parse and the caller prints usage.
std::optional<Arguments> parse(const std::vector<std::string>& arguments, bool withPassword,
                               bool withReplace) {
    Arguments parsed;
    OptionValues options;
    OptionFlags flags;
    if (withPassword) options["--password"] = &parsed.password;
    if (withReplace) flags["--sostituisci"] = &parsed.replace;
    if (!readArguments(arguments, options, flags, {&parsed.file})) return std::nullopt;
    return parsed;
}

std::unique_ptr<OpenedAccount> openAccount(const Arguments& arguments, bool listed = false) {
    return openAccountFile(arguments.file, arguments.password, listed);
}

// Runs a command body guarded; the exit status of the command line.
template <typename Body>
int exitStatus(Body&& body) {
    // The && reads ok only after guarded has run. Status 0 needs both: a wrong password leaves
    // guarded true but ok false, giving 1.
    bool ok = false;
    return support::guarded([&] { ok = body(); }) && ok ? 0 : 1;
}

}  // namespace

// The catch keeps the destructor from throwing, which would end the process, since destructors are
// noexcept by default.
OpenedAccount::~OpenedAccount() {
    try {
        accounts::closeAccountTable(table_.alias(), basePath_);
    } catch (const support::AbortSignal&) {
        // Told; the command has failed anyway.
    }
}

std::unique_ptr<OpenedAccount> openAccountFile(const std::string& file,
                                               const std::optional<std::string>& password,
                                               bool listed) {
    // The password is checked before APRI runs, so it can never prompt. An account with a password
    // is refused when --password is missing or does not match. When no base path is found, no
    // check is made and APRI decides.
    const auto base = accounts::accountBasePath(file);
    if (base && accounts::HASPASSWD(*base) && !(password && accounts::ISPASSWD(*base, *password))) {
        support::POPMSG("Password non corretta.", support::MessageKind::Info);
        return nullptr;
    }
    // Only the kept account leaves this local object, moved out; it is null when APRI showed
    // nothing.
    CommandLineWindows windows;
    windows.listsAll = listed;
    accounts::APRI(windows, file, password);
    return std::move(windows.shown);
}

// With --sostituisci every question is answered yes, otherwise no; the file dialog gets FILE once.
// Success means NUOVO showed the account, which closes again when windows goes out of scope.
int newAccountCommand(const std::vector<std::string>& arguments) {
    const auto parsed = parse(arguments, false, true);
    if (!parsed) return usage("nuovo FILE [--sostituisci]");
    ConsolePort port;
    port.answerQuestionsYes(parsed->replace);
    port.answerFileDialogWith(parsed->file);
    return exitStatus([&] {
        CommandLineWindows windows;
        accounts::NUOVO(windows);
        return windows.shown != nullptr;
    });
}

// Opened with listed true, so every movement is printed.
int listCommand(const std::vector<std::string>& arguments) {
    const auto parsed = parse(arguments, true, false);
    if (!parsed) return usage("elenco FILE [--password P]");
    ConsolePort port;
    return exitStatus([&] {
        const auto account = openAccount(*parsed, true);
        if (!account) return false;
        printMovements(account->table(), std::cout);
        return true;
    });
}

// The account lives only within the if statement, so its table is closed before the figure is
// printed. The balance stays empty when the open is refused or no balance is computed, and then
// the status is 1.
int balanceCommand(const std::vector<std::string>& arguments) {
    const auto parsed = parse(arguments, true, false);
    if (!parsed) return usage("saldo FILE [--password P]");
    ConsolePort port;
    return exitStatus([&] {
        std::optional<support::Amount> balance;
        if (const auto account = openAccount(*parsed))
            balance = reports::computeBalance(account->table(), account->basePath());
        if (!balance) return false;
        std::cout << support::exactAmountText(*balance) << '\n';
        return true;
    });
}

}  // namespace zup::cli
