#pragma once

#include <string>

#include "reports/summary_page.h"
#include "support/date.h"
#include "support/storage/work_area.h"

namespace zup::reports {

// The summary of the account whose table is open in `area`, in three sections that each start
// their own page, into one job shown in the preview: the ranking of outgoings by group, the
// monthly flows, the monthly detail of outgoings. The current record is the same afterwards.
void RIEPILOGO(support::WorkArea& area, const std::string& basePath);

// The sections, each one pass over the table, printed on pages of their own.
void printOutgoingRanking(SummaryPrint& print, support::WorkArea& area, support::Date today);
void printMonthlyFlows(SummaryPrint& print, support::WorkArea& area, support::Date today);
void printOutgoingDetail(SummaryPrint& print, support::WorkArea& area, support::Date today);

}  // namespace zup::reports
