#include "reports/chart_report.h"

#include <variant>

#include "accounts/account_settings_io.h"
#include "accounts/account_values.h"
#include "reports/interest_report.h"
#include "reports/page_grid.h"
#include "support/clock.h"

namespace zup::reports {

namespace {

// The header rows, then the chart down to this grid row.
constexpr int kChartLastRow = 62;
constexpr int kChartLastColumn = 72;

void replay(const RecordedPage& page, TPrinter& job) {
    for (const PageItem& item : page.items) {
        if (const auto* t = std::get_if<TextItem>(&item))
            job.Say(t->y, t->x, t->text, t->font, {t->color, t->background, t->align});
        else if (const auto* l = std::get_if<LineItem>(&item))
            job.Line(l->top, l->left, l->bottom, l->right, l->pen);
        else if (const auto* r = std::get_if<RectItem>(&item))
            job.FillRect(r->top, r->left, r->bottom, r->right, r->color);
    }
}

}  // namespace

std::optional<AccountChart> readAccountChart(support::WorkArea& area, const std::string& basePath,
                                             const InterestPeriod& period) {
    const auto read = readAccountMovements(area, basePath);
    if (!read) return std::nullopt;
    return computeAccountChart(read->carried, read->movements, period);
}

void printAccountChart(const AccountChart& chart, const std::string& basePath) {
    const accounts::AccountValues values(accounts::readAccountSettings(basePath));
    TPrinter job("Grafico del conto", true);
    const PrintFont font = job.CreateFont("Arial", 10);
    job.StartPage();
    PRINTTXT({"Data:", support::today().toText()}, job, font);
    PRINTTXT({}, job, font);
    PRINTTXT({"Banca:", values.bank()}, job, font);
    PRINTTXT({"IBAN:", values.iban()}, job, font);
    PRINTTXT({}, job, font);
    const int top = static_cast<int>(SETPROW() + rowHeight(job));
    const int left = columnX(job, 0);
    const ChartFrame frame{left, top, columnX(job, kChartLastColumn) - left,
                           static_cast<int>(kChartLastRow * rowHeight(job)) - top,
                           job.CreateFont("Arial", 8).height};
    replay(drawAccountChart(chart, frame), job);
    job.EndPage();
    SETPROW(0);
    job.Preview();
}

}  // namespace zup::reports
