/*
 * Runs the reconcile-with-statement command. It checks the drive, asks for a file, reads it as an
 * import would and keeps any new column mapping at once. Once the user accepts an account
 * mismatch, it loops over a reconciliation shown through ReconcileReview. Each turn rebuilds the
 * reconciliation from the books, so rows added through addStatementOnly appear in the next one,
 * and carries over a balance the user typed. The loop ends on Close, on a failed rebuild or on a
 * stored confirmation, and the result says whether anything was written.
 */
#include "statements/reconcile_command.h"

#include <set>

#include "reports/balance.h"
#include "statements/account_reconciliation.h"
#include "statements/reconciled_state.h"
#include "statements/statement_checks.h"
#include "statements/statement_error.h"
#include "statements/statement_file.h"
#include "statements/statement_import.h"
#include "support/clock.h"
#include "support/message_service.h"
#include "support/number_format.h"
#include "support/program_settings.h"
#include "support/storage/drive_checks.h"
#include "support/user_port.h"

namespace zup::statements {

namespace {

// The whole statement goes to the import, so that its rows are keyed and told apart from
// those imported before as any import does; only the rows on the statement only are chosen.
bool addStatementOnly(support::WorkArea& area, const std::string& basePath,
                      const Statement& statement, const Reconciliation& reconciliation,
                      ImportReview& importReview, ImportProgress& progress) {
    // Plan rows are matched to the statement-only rows by their line number in the file.
    std::set<int> lines;
    for (const StatementRow& row : reconciliation.statementOnly())
        lines.insert(row.line);
    std::optional<ImportPlan> plan;
    try {
        // The Finishing object lives only through the planning, so it ends before the review is
        // shown; a cancelled plan adds nothing.
        const Finishing finishing(progress);
        plan = planImport(area, basePath, statement, &progress);
    } catch (const ImportCancelled&) {
        return false;
    }
    if (!plan) return false;
    for (std::size_t i = 0; i < plan->rows().size(); ++i)
        plan->choose(i, lines.contains(plan->rows()[i].row.line));
    const auto balance = reports::computeBalance(area, basePath);
    if (!balance) return false;
    if (support::valueDateBalance()) plan->countReachedOnly(support::today());
    // Nothing is written when the user declines or when no row is left chosen.
    if (!importReview.confirm(*plan, *balance) || plan->chosenCount() == 0) return false;
    const Finishing finishing(progress);
    return writeImport(area, basePath, *plan, &progress);
}

}  // namespace

bool reconciliationAgreed(const Reconciliation& reconciliation) {
    if (!reconciliation.bankBalance()) {
        support::POPMSG(kNoBankBalanceMessage, support::MessageKind::Info);
        return false;
    }
    const Amount difference = reconciliation.difference().value_or(Amount());
    // A zero difference agrees without asking; otherwise the user's Yes decides.
    return difference.isZero() ||
           support::POPMSG("Il saldo della banca e quello del conto differiscono di " +
                               support::exactAmountText(difference) +
                               ".;Confermi comunque la riconciliazione?",
                           support::MessageKind::YesNo);
}

bool RICONCILIA(support::WorkArea& area, const std::string& basePath, ReconcileReview& review,
                ImportReview& importReview, ImportProgress& progress) {
    if (!support::ISREADY(support::driveOf(basePath))) return false;
    const auto file =
        support::userPort().askOpenFileName(statementDialog("Riconcilia con estratto conto"));
    if (!file) return false;
    std::optional<AccountStatement> read;
    {
        const Finishing finishing(progress);
        read = readAccountStatement(basePath, *file, importReview, progress);
    }
    if (!read) return false;
    // A reconciliation writes no import to prove the columns on: they are kept as soon as set.
    if (read->mapping && !keepAccountMapping(basePath, *read->mapping)) return false;
    const Statement& statement = read->statement;
    const auto other = otherAccountText(statement, accountIban(basePath));
    if (!otherAccountAccepted(other.value_or(""), "Lo confronto comunque con questo conto?"))
        return false;
    bool changed = false;
    std::optional<Amount> typed;
    for (;;) {
        // Rebuilt on each turn so that rows just added through AddRows are in the books.
        auto reconciliation = reconcileAccount(area, basePath, statement);
        if (!reconciliation) return changed;
        // A rebuilt reconciliation knows only the file's balance, so one typed on an earlier turn
        // is put back.
        if (typed && !reconciliation->bankBalance()) reconciliation->typeBankBalance(*typed);
        const ReconcileReview::Choice choice = review.show(*reconciliation);
        // Remembered after each showing, even when the user cleared the field, which leaves it
        // empty.
        if (!reconciliation->balanceFromFile()) typed = reconciliation->bankBalance();
        if (choice == ReconcileReview::Choice::AddRows) {
            changed |= addStatementOnly(area, basePath, statement, *reconciliation, importReview,
                                        progress);
        } else if (choice == ReconcileReview::Choice::Confirm && reconciliation->bankBalance()) {
            // Stores the statement's last day with the bank's balance; a Confirm without a balance
            // falls to the else branch and ends the command.
            const ReconciledTo reconciled{reconciliation->last(), *reconciliation->bankBalance()};
            // A store that failed has told why; the user is back at the reconciliation.
            if (storeReconciledTo(basePath, reconciled)) return true;
        } else {
            // Close, and anything not handled above, returns whether rows were added on earlier
            // turns.
            return changed;
        }
    }
}

}  // namespace zup::statements
