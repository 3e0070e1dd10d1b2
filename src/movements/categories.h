#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/storage/dbf_layout.h"

namespace zup::support {
class WorkArea;
}

namespace zup::movements {

// One row of the category table, as stored (texts in UTF-8 with their trailing blanks).
struct Category {
    std::string name{};
    int offset = 0;  // value-date offset in business days
    std::string direction{};
};

// The category lists handed to movement entry and to the search: every live row of the
// table in stored order. `complete` is false when the table could not be opened or read to
// the end; the error handler has told the user, and the rows read until then are there.
struct CategoryLists {
    std::vector<Category> rows{};
    bool complete = true;
};

// The table's fields, as the installed table has them.
const std::vector<support::storage::FieldSpec>& categoryFields();
// Refuses, with the corruption error naming it, the category table open in `table` when one of
// these fields is missing or cannot hold its values, or a record is damaged. Nothing is written.
void checkCategoryTable(support::WorkArea& table);

// Reads the category table through a fresh shared work area and closes it again; the work
// area selected before is selected again.
CategoryLists ACAUSALI();

// A direction that begins with "AVERE" puts money in; anything else takes it out.
bool isMoneyIn(std::string_view direction);
// A category whose name begins with "Assegno emesso" is an issued cheque.
bool isIssuedCheque(std::string_view name);

}  // namespace zup::movements
