#include "movements/categories.h"

#include <algorithm>
#include <cmath>

#include "movements/value_date.h"
#include "support/program.h"
#include "support/storage/area_checks.h"
#include "support/storage/error_rule.h"
#include "support/storage/errors.h"
#include "support/storage/table_access.h"
#include "support/storage/work_areas.h"
#include "support/text_codec.h"

namespace zup::movements {

const std::vector<support::storage::FieldSpec>& categoryFields() {
    static const std::vector<support::storage::FieldSpec> fields = {
        {"CAUSALE", 'C', 25, 0},
        {"VALUTA", 'N', 3, 0},
        {"TIPO", 'C', 5, 0},
    };
    return fields;
}

void checkCategoryTable(support::WorkArea& table) {
    support::requireFields(table, categoryFields());
    support::checkRecords(table);
}

namespace {

// Another program may keep any number in a wider VALUTA field: beyond what a category can hold,
// the offset counts as the nearest limit.
int offsetOf(double stored) {
    return static_cast<int>(std::lround(std::clamp(stored, static_cast<double>(kLowestOffset),
                                                   static_cast<double>(kHighestOffset))));
}

void readRows(support::WorkArea& area, std::vector<Category>& rows) {
    for (area.goTop(); !area.eof(); area.skip()) {
        const support::RecordView record = area.record();
        rows.push_back({support::cp1252ToUtf8(record.text("CAUSALE")),
                        offsetOf(record.number("VALUTA")),
                        support::cp1252ToUtf8(record.text("TIPO"))});
    }
}

}  // namespace

CategoryLists ACAUSALI() {
    CategoryLists lists;
    const support::AreaSelection keep;
    const std::string alias = support::GETNEWALIAS();
    try {
        support::WorkArea& table =
            support::DBOPEN(true, support::categoryTableFile(), alias, true, true);
        lists.complete = support::underErrorRule([&] {
            checkCategoryTable(table);
            readRows(table, lists.rows);
        });
    } catch (const support::AbortSignal&) {
        lists.complete = false;
    }
    support::DBCLOSE(alias);
    return lists;
}

bool isMoneyIn(std::string_view direction) {
    return direction.starts_with("AVERE");
}

bool isIssuedCheque(std::string_view name) {
    return name.starts_with("Assegno emesso");
}

}  // namespace zup::movements
