#include "cli/import_command.h"

#include <iostream>
#include <optional>

#include "cli/account_commands_cli.h"
#include "cli/command_arguments.h"
#include "cli/console_port.h"
#include "statements/statement_error.h"
#include "statements/statement_file.h"
#include "statements/statement_import.h"
#include "support/message_service.h"
#include "support/number_format.h"
#include "support/storage/error_rule.h"

namespace zup::cli {

namespace {

using statements::ImportPlan;
using statements::PlannedRow;
using statements::RowStatus;

struct ImportArguments {
    std::string file{};
    std::string statement{};
    std::optional<std::string> password{};
    bool trial = false;
    bool all = false;
};

std::optional<ImportArguments> parse(const std::vector<std::string>& arguments) {
    ImportArguments parsed;
    if (!readArguments(arguments, {{"--password", &parsed.password}},
                       {{"--prova", &parsed.trial}, {"--tutti", &parsed.all}},
                       {&parsed.file, &parsed.statement}))
        return std::nullopt;
    return parsed;
}

// The "elenco" line of a movement still to be written.
std::string movementLine(const PlannedRow& row) {
    return row.date.toText() + '\t' + row.amount.toPlainText() + '\t' + row.valueDate.toText() +
           '\t' + row.category + '\t' + row.cheque + '\t' + row.note + '\n';
}

std::size_t countOf(const ImportPlan& plan, RowStatus status) {
    std::size_t count = 0;
    for (const PlannedRow& row : plan.rows())
        if (row.status == status && !row.chosen) ++count;
    return count;
}

std::string summary(const ImportPlan& plan, bool trial) {
    return std::string(trial ? "Da importare: " : "Importati: ") +
           std::to_string(plan.chosenCount()) + " movimenti (" + plan.layout() + "), entrate " +
           support::exactAmountText(plan.chosenIn()) + ", uscite " +
           support::exactAmountText(plan.chosenOut()) + "; già importati " +
           std::to_string(countOf(plan, RowStatus::AlreadyImported)) + ", probabili doppioni " +
           std::to_string(countOf(plan, RowStatus::ProbableDuplicate)) + ", scartati " +
           std::to_string(countOf(plan, RowStatus::Discarded)) + ".\n";
}

std::optional<statements::Statement> readStatement(const std::string& file) {
    try {
        return statements::readStatementFile(file);
    } catch (const statements::StatementError& error) {
        support::POPMSG(error.what(), support::MessageKind::Info);
        return std::nullopt;
    }
}

bool runImport(const ImportArguments& arguments) {
    // The statement is read whole before the account is touched.
    const auto statement = readStatement(arguments.statement);
    if (!statement) return false;
    const auto account = openAccountFile(arguments.file, arguments.password);
    if (!account) return false;
    auto plan = statements::planImport(account->table(), account->basePath(), *statement);
    if (!plan) return false;
    if (arguments.all) plan->chooseDuplicates();
    if (arguments.trial) {
        for (const PlannedRow& row : plan->rows())
            if (row.chosen) std::cout << movementLine(row);
        std::cerr << summary(*plan, true);
        return true;
    }
    if (!statements::writeImport(account->table(), account->basePath(), *plan)) return false;
    std::cout << summary(*plan, false);
    return true;
}

}  // namespace

int importCommand(const std::vector<std::string>& arguments) {
    const auto parsed = parse(arguments);
    if (!parsed) return -1;
    ConsolePort port;
    bool imported = false;
    return support::guarded([&] { imported = runImport(*parsed); }) && imported ? 0 : 1;
}

}  // namespace zup::cli
