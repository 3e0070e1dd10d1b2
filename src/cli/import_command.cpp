#include "cli/import_command.h"

#include <iostream>
#include <optional>

#include "cli/account_commands_cli.h"
#include "cli/command_arguments.h"
#include "cli/console_port.h"
#include "statements/column_mapping.h"
#include "statements/grid_statement.h"
#include "statements/import_command.h"
#include "statements/statement_error.h"
#include "statements/statement_file.h"
#include "statements/statement_import.h"
#include "support/counted.h"
#include "support/message_service.h"
#include "support/number_format.h"
#include "support/storage/error_rule.h"

namespace zup::cli {

namespace {

using statements::AccountStatement;
using statements::CellGrid;
using statements::ColumnMapping;
using statements::ImportPlan;
using statements::PlannedRow;
using statements::RowStatus;

// Some movements of the bank's were not imported: the others were.
constexpr int kPartialImport = 3;
// The movements were written, but the import's memory could not be updated after them.
constexpr int kMemoryNotUpdated = 4;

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
    const std::string source =
        plan.inEuro() ? plan.layout() : plan.layout() + ", in " + plan.currency();
    return std::string(trial ? "Da importare: " : "Importati: ") +
           support::counted(plan.chosenCount(), "movimento", "movimenti") + " (" + source +
           "), entrate " + support::exactAmountText(plan.chosenIn()) + ", uscite " +
           support::exactAmountText(plan.chosenOut()) + "; già importati " +
           std::to_string(countOf(plan, RowStatus::AlreadyImported)) + ", probabili doppioni " +
           std::to_string(countOf(plan, RowStatus::ProbableDuplicate)) + ", scartati " +
           std::to_string(countOf(plan, RowStatus::Discarded)) + ".\n";
}

// Each row that is not written and not imported before, with why: nothing is left out unsaid.
std::string leftOut(const ImportPlan& plan) {
    std::string lines;
    for (const PlannedRow& row : plan.rows()) {
        if (row.chosen || row.status == RowStatus::New || row.status == RowStatus::AlreadyImported)
            continue;
        const bool duplicate = row.status == RowStatus::ProbableDuplicate;
        lines += "Riga " + std::to_string(row.row.line) +
                 (duplicate ? " non importata (probabile doppione, " : " scartata (") + row.reason +
                 "): " + statements::shownText(row.row) + '\n';
    }
    return lines;
}

// The last line of an import that left movements of the bank's out.
std::string partial(std::size_t unread) {
    return "Importazione parziale: " + std::to_string(unread) +
           (unread == 1 ? " riga non letta.\n" : " righe non lette.\n");
}

constexpr const char* kUnknownLayoutHelp =
    "Il tracciato del file non è noto:;indicare che cosa contiene ogni colonna con --colonne, "
    "per esempio --colonne data,valuta,descrizione,importo (zup-cli importa --help).";

// The statement of a file no bank layout fits, read by the columns the command names; the
// mapping goes with it, for the account to keep once an import is written by it.
std::optional<AccountStatement> mappedStatement(const CellGrid& grid,
                                                const ImportArguments& arguments) {
    const auto roles = statements::rolesFromWords(*arguments.columns);
    if (!roles) {
        support::POPMSG("Colonne non valide: " + *arguments.columns +
                            ".;Per ogni colonna una di: data, valuta, descrizione, importo, "
                            "importo-inverso, entrate, uscite, stato, commissione, - (da "
                            "ignorare).",
                        support::MessageKind::Info);
        return std::nullopt;
    }
    auto mapping =
        statements::mappingOf(grid, statements::likelyHeaderRow(grid), std::move(*roles));
    if (const auto problem = mapping.problem()) {
        support::POPMSG(*problem, support::MessageKind::Info);
        return std::nullopt;
    }
    auto statement = statements::statementFromGrid(grid, mapping);
    return AccountStatement{std::move(statement), std::move(mapping)};
}

// The statement of the file: by a bank layout it fits, by the columns of the command line,
// by a mapping the account keeps, in that order.
std::optional<AccountStatement> readStatement(const ImportArguments& arguments,
                                              const std::string& basePath) {
    try {
        try {
            const auto mappings = arguments.columns ? std::vector<ColumnMapping>()
                                                    : statements::accountMappings(basePath);
            return AccountStatement{statements::readStatementFile(arguments.statement, mappings)};
        } catch (const statements::UnknownLayoutError& unknown) {
            if (!arguments.columns) throw statements::StatementError(kUnknownLayoutHelp);
            return mappedStatement(unknown.grid(), arguments);
        }
    } catch (const statements::StatementError& error) {
        support::POPMSG(error.what(), support::MessageKind::Info);
        return std::nullopt;
    }
}

// The exit status of the import: 0 when every row of the file was written or accounted for, 3
// when movements of the bank's could not be read, 4 when the movements were written but not
// remembered; nothing, after the user has been told why, when it was refused or failed.
std::optional<int> runImport(const ImportArguments& arguments) {
    const auto account = openAccountFile(arguments.file, arguments.password);
    if (!account) return std::nullopt;
    const auto read = readStatement(arguments, account->basePath());
    if (!read) return std::nullopt;
    auto plan = statements::planImport(account->table(), account->basePath(), read->statement);
    if (!plan) return std::nullopt;
    if (!plan->otherAccountWarning().empty() && !arguments.all) {
        support::POPMSG(plan->otherAccountWarning() + ";Con --tutti lo si importa comunque.",
                        support::MessageKind::Info);
        return std::nullopt;
    }
    if (arguments.all) plan->chooseDuplicates();
    auto outcome = statements::ImportOutcome::Written;
    if (arguments.trial) {
        for (const PlannedRow& row : plan->rows())
            if (row.chosen) std::cout << movementLine(row);
        std::cerr << summary(*plan, true);
    } else {
        const ColumnMapping* mapping = read->mapping ? &*read->mapping : nullptr;
        outcome = statements::importChosenRows(account->table(), account->basePath(), *plan,
                                               nullptr, mapping);
        if (outcome == statements::ImportOutcome::Failed) return std::nullopt;
        std::cout << summary(*plan, false) << std::flush;
    }
    std::cerr << leftOut(*plan);
    if (plan->unreadCount() > 0) std::cerr << partial(plan->unreadCount());
    if (outcome == statements::ImportOutcome::WrittenNotRemembered) return kMemoryNotUpdated;
    return plan->unreadCount() == 0 ? 0 : kPartialImport;
}

}  // namespace

int importCommand(const std::vector<std::string>& arguments) {
    const auto parsed = parse(arguments);
    if (!parsed) return -1;
    ConsolePort port;
    std::optional<int> status;
    if (!support::guarded([&] { status = runImport(*parsed); })) return 1;
    return status.value_or(1);
}

}  // namespace zup::cli
