#include "cli/reconcile_command.h"

#include <iostream>
#include <optional>

#include "cli/account_commands_cli.h"
#include "cli/command_arguments.h"
#include "cli/console_port.h"
#include "statements/account_reconciliation.h"
#include "statements/grid_statement.h"
#include "statements/import_plan.h"
#include "statements/statement_checks.h"
#include "statements/statement_error.h"
#include "statements/statement_file.h"
#include "statements/statement_import.h"
#include "support/amount.h"
#include "support/message_service.h"
#include "support/number_format.h"
#include "support/storage/error_rule.h"

namespace zup::cli {

namespace {

using statements::BookMovement;
using statements::MatchedRow;
using statements::Reconciliation;
using statements::StatementRow;
using support::exactAmountText;

struct ReconcileArguments {
    std::string file{};
    std::string statement{};
    std::optional<std::string> password{};
    std::optional<support::Amount> bankBalance{};
    bool anyAccount = false;
};

std::optional<ReconcileArguments> parse(const std::vector<std::string>& arguments) {
    ReconcileArguments parsed;
    std::optional<std::string> balance;
    if (!readArguments(arguments, {{"--password", &parsed.password}, {"--saldo", &balance}},
                       {{"--tutti", &parsed.anyAccount}}, {&parsed.file, &parsed.statement}))
        return std::nullopt;
    if (balance) {
        parsed.bankBalance = support::Amount::fromTyped(*balance);
        if (!parsed.bankBalance) return std::nullopt;
    }
    return parsed;
}

constexpr char kTab = '\t';

std::string matchedLine(const MatchedRow& m) {
    return m.row.booking.toText() + kTab + exactAmountText(m.row.amount) + kTab +
           m.row.description + kTab + m.movement.date.toText() + kTab + m.movement.category + kTab +
           statements::basisText(m.basis) + '\n';
}

std::string statementLine(const StatementRow& row) {
    return row.booking.toText() + kTab + exactAmountText(row.amount) + kTab +
           (row.valueDate.isEmpty() ? std::string() : row.valueDate.toText()) + kTab +
           row.description + '\n';
}

std::string booksLine(const BookMovement& m) {
    return m.date.toText() + kTab + exactAmountText(m.amount) + kTab + m.valueDate.toText() + kTab +
           m.category + kTab + m.cheque + kTab + m.note + '\n';
}

std::string valueDateLine(const MatchedRow& m) {
    return m.row.booking.toText() + kTab + exactAmountText(m.row.amount) + kTab + "banca " +
           m.row.valueDate.toText() + kTab + "conto " + m.movement.valueDate.toText() + kTab +
           m.row.description + '\n';
}

std::string discardedLine(const statements::DiscardedRow& d) {
    return "riga " + std::to_string(d.row.line) + kTab + d.reason + kTab +
           statements::shownText(d.row) + '\n';
}

template <typename Item, typename Line>
void printList(const char* title, const std::vector<Item>& items, Line line) {
    std::cout << title << " (" << items.size() << "):\n";
    for (const Item& item : items)
        std::cout << line(item);
}

void print(const Reconciliation& r) {
    std::cout << statements::statementTitle(r.layout()) << " dal " << r.first().toText() << " al "
              << r.last().toText() << "\n";
    printList("Abbinati", r.matched(), matchedLine);
    printList("Solo nell'estratto conto", r.statementOnly(), statementLine);
    printList("Solo nel conto", r.booksOnly(), booksLine);
    printList("Valute diverse", r.valueDateDifferences(), valueDateLine);
    printList("Scartati", r.discarded(), discardedLine);
    const auto bank = r.bankBalance();
    std::cout << "Saldo della banca: "
              << (bank ? exactAmountText(*bank) + (r.balanceFromFile() ? "" : " (indicato)")
                       : std::string("non indicato"))
              << "\nSaldo del conto al " << r.last().toText() << ": "
              << exactAmountText(r.bookBalance()) << "\nDifferenza: "
              << (bank ? exactAmountText(*r.difference()) : std::string("non calcolabile")) << '\n';
}

constexpr const char* kUnknownLayoutHelp =
    "Il tracciato del file non è noto al conto:;lo si fa conoscere importando l'estratto conto "
    "con zup-cli importa --colonne.";

// The statement of the file, by a bank layout or by a mapping the account keeps: the columns of
// another file are said once, by the import, which keeps them.
std::optional<statements::Statement> readStatement(const std::string& file,
                                                   const std::string& basePath) {
    try {
        try {
            return statements::readStatementFile(file, statements::accountMappings(basePath));
        } catch (const statements::UnknownLayoutError&) {
            throw statements::StatementError(kUnknownLayoutHelp);
        }
    } catch (const statements::StatementError& error) {
        support::POPMSG(error.what(), support::MessageKind::Info);
        return std::nullopt;
    }
}

// Whether the books agree with the statement; nothing when the check could not be made.
std::optional<bool> runReconcile(const ReconcileArguments& arguments) {
    const auto account = openAccountFile(arguments.file, arguments.password);
    if (!account) return std::nullopt;
    const auto statement = readStatement(arguments.statement, account->basePath());
    if (!statement) return std::nullopt;
    const auto other =
        statements::otherAccountText(*statement, statements::accountIban(account->basePath()));
    if (other && !arguments.anyAccount) {
        support::POPMSG(*other + ";Con --tutti lo si confronta comunque.",
                        support::MessageKind::Info);
        return std::nullopt;
    }
    auto reconciliation =
        statements::reconcileAccount(account->table(), account->basePath(), *statement);
    if (!reconciliation) return std::nullopt;
    // The bank's own figure in the file comes first: a typed one fills in for a file without.
    if (!reconciliation->bankBalance() && arguments.bankBalance)
        reconciliation->typeBankBalance(*arguments.bankBalance);
    print(*reconciliation);
    return reconciliation->agrees();
}

}  // namespace

int reconcileCommand(const std::vector<std::string>& arguments) {
    const auto parsed = parse(arguments);
    if (!parsed) return -1;
    ConsolePort port;
    std::optional<bool> agrees;
    // A check that could not be made is told apart from books that disagree.
    if (!support::guarded([&] { agrees = runReconcile(*parsed); }) || !agrees) return 2;
    return *agrees ? 0 : 1;
}

}  // namespace zup::cli
