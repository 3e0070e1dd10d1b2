#include "statements/import_command.h"

#include "reports/balance.h"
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

std::optional<ImportPlan> planned(support::WorkArea& area, const std::string& basePath,
                                  const std::string& file) {
    std::string failure;
    {
        const Waiting waiting(kReadingMessage);
        try {
            return planImport(area, basePath, readStatementFile(file));
        } catch (const StatementError& error) {
            failure = error.what();
        }
    }
    support::POPMSG(failure, support::MessageKind::Info);
    return std::nullopt;
}

}  // namespace

support::FileDialogRequest statementDialog(const char* title) {
    support::FileDialogRequest request;
    request.title = title;
    request.filters = {{"Estratti conto (*.csv *.txt *.xlsx *.xls *.htm *.html *.ofx *.qfx *.xml)",
                        "*.csv *.txt *.xlsx *.xls *.htm *.html *.ofx *.qfx *.xml"},
                       {"Tutti i file (*.*)", "*"}};
    request.initialFolder = support::PATH();
    return request;
}

bool IMPORTA(support::WorkArea& area, const std::string& basePath, ImportReview& review) {
    if (!support::ISREADY(support::driveOf(basePath))) return false;
    const auto file = support::userPort().askOpenFileName(statementDialog("Importa movimenti"));
    if (!file) return false;
    auto plan = planned(area, basePath, *file);
    if (!plan) return false;
    const auto balance = reports::computeBalance(area, basePath);
    if (!balance) return false;
    if (support::valueDateBalance()) plan->countReachedOnly(support::today());
    if (!review.confirm(*plan, *balance) || plan->chosenCount() == 0) return false;
    const Waiting waiting(kWritingMessage);
    return writeImport(area, basePath, *plan);
}

}  // namespace zup::statements
