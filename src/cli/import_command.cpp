#include "cli/import_command.h"

#include <iostream>
#include <optional>

#include "cli/account_commands_cli.h"
#include "cli/command_arguments.h"
#include "cli/console_port.h"
#include "statements/column_mapping.h"
#include "statements/grid_statement.h"
#include "statements/statement_error.h"
#include "statements/statement_file.h"
#include "statements/statement_import.h"
#include "support/message_service.h"
#include "support/number_format.h"
#include "support/storage/error_rule.h"

namespace zup::cli {

namespace {

using statements::CellGrid;
using statements::ColumnMapping;
using statements::ImportPlan;
using statements::PlannedRow;
using statements::RowStatus;

struct ImportArguments {
    std::string file{};
    std::string statement{};
    std::optional<std::string> password{};
    std::optional<std::string> columns{};
    bool trial = false;
    bool all = false;
};

std::optional<ImportArguments> parse(const std::vector<std::string>& arguments) {
    ImportArguments parsed;
    if (!readArguments(arguments,
                       {{"--password", &parsed.password}, {"--colonne", &parsed.columns}},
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

constexpr const char* kUnknownLayoutHelp =
    "Il tracciato del file non è noto:;indicare che cosa contiene ogni colonna con --colonne, "
    "per esempio --colonne data,valuta,descrizione,importo (zup-cli importa --help).";

// The statement of a file no bank layout fits, read by the columns the command names; the
// mapping is kept in the account for the next files with that header, unless on trial.
std::optional<statements::Statement> mappedStatement(const CellGrid& grid,
                                                     const ImportArguments& arguments,
                                                     const std::string& basePath) {
    const auto roles = statements::rolesFromWords(*arguments.columns);
    if (!roles) {
        support::POPMSG("Colonne non valide: " + *arguments.columns +
                            ".;Per ogni colonna una di: data, valuta, descrizione, importo, "
                            "importo-inverso, entrate, uscite, - (da ignorare).",
                        support::MessageKind::Info);
        return std::nullopt;
    }
    const auto mapping =
        statements::mappingOf(grid, statements::likelyHeaderRow(grid), std::move(*roles));
    if (const auto problem = mapping.problem()) {
        support::POPMSG(*problem, support::MessageKind::Info);
        return std::nullopt;
    }
    if (!arguments.trial && !statements::keepAccountMapping(basePath, mapping)) return std::nullopt;
    return statements::statementFromGrid(grid, mapping);
}

// The statement of the file: by a bank layout it fits, by the columns of the command line,
// by a mapping the account keeps, in that order.
std::optional<statements::Statement> readStatement(const ImportArguments& arguments,
                                                   const std::string& basePath) {
    try {
        try {
            const auto mappings = arguments.columns ? std::vector<ColumnMapping>()
                                                    : statements::accountMappings(basePath);
            return statements::readStatementFile(arguments.statement, mappings);
        } catch (const statements::UnknownLayoutError& unknown) {
            if (!arguments.columns) throw statements::StatementError(kUnknownLayoutHelp);
            return mappedStatement(unknown.grid(), arguments, basePath);
        }
    } catch (const statements::StatementError& error) {
        support::POPMSG(error.what(), support::MessageKind::Info);
        return std::nullopt;
    }
}

bool runImport(const ImportArguments& arguments) {
    const auto account = openAccountFile(arguments.file, arguments.password);
    if (!account) return false;
    const auto statement = readStatement(arguments, account->basePath());
    if (!statement) return false;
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
