/*
 * Runs the import of a bank statement into an account. IMPORTA asks for a file, and planned reads
 * it through readAccountStatement and turns it into an ImportPlan. Once the user has accepted
 * another account's statement, the balance has been computed and the review has been confirmed,
 * writeImport stores the chosen rows together with any column mapping the user set. Reading tries
 * bank layouts and kept mappings first; an UnknownLayoutError carries the grid it read on to the
 * user's column mapping. Cancellation and statement errors both end in nothing, and an error does
 * so only after its message.
 */
#include "statements/import_command.h"

#include "reports/balance.h"
#include "statements/grid_statement.h"
#include "statements/statement_error.h"
#include "statements/statement_file.h"
#include "statements/statement_import.h"
#include "support/clock.h"
#include "support/message_service.h"
#include "support/program.h"
#include "support/program_settings.h"
#include "support/storage/drive_checks.h"
#include "support/user_port.h"

namespace zup::statements {

namespace {

// The statement of a file no layout or mapping fits, by the columns the user sets; nothing when
// the user gives up.
std::optional<AccountStatement> mappedStatement(const CellGrid& grid, ImportReview& review) {
    // When the user gives up the mapping, there is no statement.
    auto mapping = review.mapColumns(grid);
    if (!mapping) return std::nullopt;
    Statement statement = statementFromGrid(grid, *mapping);
    // The mapping goes out with the statement, so that the caller can keep it once the import is
    // written.
    return AccountStatement{std::move(statement), std::move(mapping)};
}

// A plan and the columns the user set for the file, to keep once the import is written.
struct PlannedImport {
    ImportPlan plan;
    std::optional<ColumnMapping> mapping;
};

std::optional<PlannedImport> planned(support::WorkArea& area, const std::string& basePath,
                                     const std::string& file, ImportReview& review,
                                     ImportProgress& progress) {
    const Finishing finishing(progress);
    auto read = readAccountStatement(basePath, file, review, progress);
    if (!read) return std::nullopt;
    try {
        // planImport may throw ImportCancelled or StatementError; either one ends in nothing, and
        // an error does so after its message.
        auto plan = planImport(area, basePath, read->statement, &progress);
        if (!plan) return std::nullopt;
        return PlannedImport{std::move(*plan), std::move(read->mapping)};
    } catch (const ImportCancelled&) {
        return std::nullopt;
    } catch (const StatementError& error) {
        progress.finish();
        support::POPMSG(error.what(), support::MessageKind::Info);
        return std::nullopt;
    }
}

}  // namespace

std::optional<AccountStatement> readAccountStatement(const std::string& basePath,
                                                     const std::string& file, ImportReview& review,
                                                     ImportProgress& progress) {
    try {
        std::optional<CellGrid> unknown;
        try {
            // readStatementFile is given the mappings the account keeps; when nothing fits, the
            // error it throws carries the grid it read.
            return AccountStatement{readStatementFile(file, accountMappings(basePath), &progress)};
        } catch (const UnknownLayoutError& error) {
            unknown = error.grid();
        }
        // The reading is finished before the user is asked for columns; progress stays open only
        // when a layout or mapping fitted.
        progress.finish();
        // A cancel or error raised while mapping is caught by the outer handlers below.
        return mappedStatement(*unknown, review);
    } catch (const ImportCancelled&) {
        progress.finish();
        return std::nullopt;
    } catch (const StatementError& error) {
        progress.finish();
        support::POPMSG(error.what(), support::MessageKind::Info);
        return std::nullopt;
    }
}

bool otherAccountAccepted(const std::string& warning, const char* question) {
    // An empty warning means the statement belongs to this account and needs no question;
    // otherwise the warning and the question go out as one text split by ";", and only Yes
    // accepts.
    return warning.empty() ||
           support::POPMSG(warning + ";" + question, support::MessageKind::YesNo);
}

support::FileDialogRequest statementDialog(const char* title) {
    support::FileDialogRequest request;
    request.title = title;
    request.filters = {{"Estratti conto (*.csv *.txt *.xlsx *.xls *.htm *.html *.ofx *.qfx *.xml)",
                        "*.csv *.txt *.xlsx *.xls *.htm *.html *.ofx *.qfx *.xml"},
                       {"Tutti i file (*.*)", "*"}};
    request.initialFolder = support::PATH();
    return request;
}

bool IMPORTA(support::WorkArea& area, const std::string& basePath, ImportReview& review,
             ImportProgress& progress) {
    // Nothing is asked when the drive that holds the account is not ready.
    if (!support::ISREADY(support::driveOf(basePath))) return false;
    const auto file = support::userPort().askOpenFileName(statementDialog("Importa movimenti"));
    if (!file) return false;
    auto import = planned(area, basePath, *file, review, progress);
    if (!import ||
        !otherAccountAccepted(import->plan.otherAccountWarning(), "Lo importo comunque?"))
        return false;
    ImportPlan& plan = import->plan;
    const auto balance = reports::computeBalance(area, basePath);
    if (!balance) return false;
    // With value-date balances set, the plan is told to count only what today has reached, before
    // the user sees its totals.
    if (support::valueDateBalance()) plan.countReachedOnly(support::today());
    // The review gets the balance from before the import; false writes nothing.
    if (!review.confirm(plan, *balance)) return false;
    const Finishing finishing(progress);
    const ColumnMapping* mapping = import->mapping ? &*import->mapping : nullptr;
    // True only when the write succeeded and at least one row was chosen, so writing no rows
    // counts as false.
    return writeImport(area, basePath, plan, &progress, mapping) && plan.chosenCount() > 0;
}

}  // namespace zup::statements
