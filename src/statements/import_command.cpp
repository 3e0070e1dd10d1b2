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
// the user gives up or the mapping could not be kept.
std::optional<Statement> mappedStatement(const std::string& basePath, const CellGrid& grid,
                                         ImportReview& review) {
    const auto mapping = review.mapColumns(grid);
    if (!mapping || !keepAccountMapping(basePath, *mapping)) return std::nullopt;
    return statementFromGrid(grid, *mapping);
}

std::optional<ImportPlan> planned(support::WorkArea& area, const std::string& basePath,
                                  const std::string& file, ImportReview& review,
                                  ImportProgress& progress) {
    const Finishing finishing(progress);
    const auto statement = readAccountStatement(basePath, file, review, progress);
    if (!statement) return std::nullopt;
    try {
        return planImport(area, basePath, *statement, &progress);
    } catch (const ImportCancelled&) {
        return std::nullopt;
    } catch (const StatementError& error) {
        progress.finish();
        support::POPMSG(error.what(), support::MessageKind::Info);
        return std::nullopt;
    }
}

}  // namespace

std::optional<Statement> readAccountStatement(const std::string& basePath, const std::string& file,
                                              ImportReview& review, ImportProgress& progress) {
    try {
        std::optional<CellGrid> unknown;
        try {
            return readStatementFile(file, accountMappings(basePath), &progress);
        } catch (const UnknownLayoutError& error) {
            unknown = error.grid();
        }
        progress.finish();
        return mappedStatement(basePath, *unknown, review);
    } catch (const ImportCancelled&) {
        progress.finish();
        return std::nullopt;
    } catch (const StatementError& error) {
        progress.finish();
        support::POPMSG(error.what(), support::MessageKind::Info);
        return std::nullopt;
    }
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
    if (!support::ISREADY(support::driveOf(basePath))) return false;
    const auto file = support::userPort().askOpenFileName(statementDialog("Importa movimenti"));
    if (!file) return false;
    auto plan = planned(area, basePath, *file, review, progress);
    if (!plan) return false;
    const auto balance = reports::computeBalance(area, basePath);
    if (!balance) return false;
    if (support::valueDateBalance()) plan->countReachedOnly(support::today());
    if (!review.confirm(*plan, *balance) || plan->chosenCount() == 0) return false;
    const Finishing finishing(progress);
    return writeImport(area, basePath, *plan, &progress);
}

}  // namespace zup::statements
