#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "support/drawn_window.h"
#include "support/storage/record_view.h"
#include "support/storage/work_area.h"

namespace zup::reports {

// The account's bank and IBAN in the clear, for a printed page header.
struct AccountHeading {
    std::string bank, iban;
};

// What a report does with the records of its view.
class ViewReader {
  public:
    virtual ~ViewReader() = default;
    // The number of records about to come, before the first.
    virtual void start(std::size_t count) = 0;
    virtual void add(const support::RecordView& record) = 0;
};

// The walk of the account reports that list some of its movements: reads the account's
// settings, sets a view of the records that meet `condition` in the table's order (a view left
// from before is cleared first), hands each record of it to `reader` in turn, and clears the
// view. The window does not draw while the view is being set. The table is back in its own
// order on the record it was on. Nothing when the drive is not ready or a file could not be
// read: the user has been told, and the table is back on its record.
std::optional<AccountHeading> walkView(support::WorkArea& area, const std::string& basePath,
                                       const support::RecordPredicate& condition,
                                       support::DrawnWindow* window, ViewReader& reader);

}  // namespace zup::reports
