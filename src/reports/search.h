#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "support/date.h"
#include "support/drawn_window.h"
#include "support/storage/record_view.h"
#include "support/storage/work_area.h"

namespace zup::reports {

// What a search asks of a movement; an empty date, category or blank note asks nothing.
struct SearchCriteria {
    support::Date from{}, to{};            // operation date, both ends included
    support::Date valueFrom{}, valueTo{};  // value date, both ends included
    std::string category{};  // UTF-8; the whole name, letter case aside (trailing blanks aside)
    std::string note{};      // UTF-8; found anywhere in the note, letter case aside; trailing
                             // blanks dropped, leading ones kept
};

// The live movements of a table laid out as `area`'s that meet every criterion asked.
support::RecordPredicate searchCondition(const SearchCriteria& criteria,
                                         const support::WorkArea& area);

struct SearchResult {
    std::string text;  // the 120-column result text, CR LF between lines
    std::size_t count = 0;
    std::string bank, iban;  // of the account, for the printed page header
};

// Selects the movements through a view of the account's table in its date order, and builds
// the result text. The table is in the same order on the same record afterwards, and the
// window (if any) does not draw while the view stands. Nothing when the drive is not ready or
// a file could not be read: the user has been told.
std::optional<SearchResult> searchMovements(support::WorkArea& area, const std::string& basePath,
                                            const SearchCriteria& criteria,
                                            support::DrawnWindow* window = nullptr);

}  // namespace zup::reports
