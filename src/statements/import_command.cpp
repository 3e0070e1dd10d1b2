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

support::FileDialogRequest statementDialog() {
    support::FileDialogRequest request;
    request.title = "Importa movimenti";
    request.filters = {{"Estratti conto (*.csv *.txt *.xlsx *.xls *.htm *.html *.ofx *.qfx *.xml)",
                        "*.csv *.txt *.xlsx *.xls *.htm *.html *.ofx *.qfx *.xml"},
                       {"Tutti i file (*.*)", "*"}};
    request.initialFolder = support::PATH();
    return request;
}

// The wait window while the statement is read and planned; gone whichever way that ends.
class Waiting {
  public:
    explicit Waiting(const char* text) { support::POPMSG(std::string_view(text)); }
    ~Waiting() { support::POPMSG(std::nullopt); }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;
};

// The statement of a file no layout or mapping fits, by the columns the user sets; nothing when
// the user gives up or the mapping could not be kept.
std::optional<Statement> mappedStatement(const std::string& basePath, const CellGrid& grid,
                                         ImportReview& review) {
    const auto mapping = review.mapColumns(grid);
    if (!mapping || !keepAccountMapping(basePath, *mapping)) return std::nullopt;
    try {
        return statementFromGrid(grid, *mapping);
    } catch (const StatementError& error) {
        support::POPMSG(error.what(), support::MessageKind::Info);
        return std::nullopt;
    }
}

std::optional<ImportPlan> planned(support::WorkArea& area, const std::string& basePath,
                                  const std::string& file, ImportReview& review) {
    std::string failure;
    std::optional<CellGrid> unknown;
    {
        const Waiting waiting(kReadingMessage);
        try {
            return planImport(area, basePath, readStatementFile(file, accountMappings(basePath)));
        } catch (const UnknownLayoutError& error) {
            unknown = error.grid();
        } catch (const StatementError& error) {
            failure = error.what();
        }
    }
    if (unknown) {
        const auto statement = mappedStatement(basePath, *unknown, review);
        if (!statement) return std::nullopt;
        const Waiting waiting(kReadingMessage);
        return planImport(area, basePath, *statement);
    }
    support::POPMSG(failure, support::MessageKind::Info);
    return std::nullopt;
}

}  // namespace

bool IMPORTA(support::WorkArea& area, const std::string& basePath, ImportReview& review) {
    if (!support::ISREADY(support::driveOf(basePath))) return false;
    const auto file = support::userPort().askOpenFileName(statementDialog());
    if (!file) return false;
    auto plan = planned(area, basePath, *file, review);
    if (!plan) return false;
    const auto balance = reports::computeBalance(area, basePath);
    if (!balance) return false;
    if (support::valueDateBalance()) plan->countReachedOnly(support::today());
    if (!review.confirm(*plan, *balance) || plan->chosenCount() == 0) return false;
    const Waiting waiting(kWritingMessage);
    return writeImport(area, basePath, *plan);
}

}  // namespace zup::statements
