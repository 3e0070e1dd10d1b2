#include "support/storage/area_checks.h"

#include "support/storage/errors.h"
#include "support/storage/record_check.h"

namespace zup::support {

namespace {

char kindOf(char type) {
    return type == 'F' ? 'N' : type;
}

bool holds(const storage::Field& field, const storage::FieldSpec& needed) {
    return kindOf(field.type) == kindOf(needed.type) && field.width >= needed.width &&
           (kindOf(needed.type) != 'N' || field.decimals == needed.decimals);
}

}  // namespace

void requireFields(const WorkArea& area, const std::vector<storage::FieldSpec>& needed) {
    for (const storage::FieldSpec& wanted : needed) {
        const int index = area.fieldIndex(wanted.name);
        if (index < 0) throw corruptionError(area.tablePath(), "no field " + wanted.name);
        if (!holds(area.fields()[static_cast<std::size_t>(index)], wanted))
            throw corruptionError(area.tablePath(),
                                  "field " + wanted.name + " cannot hold its values");
    }
}

void checkRecords(WorkArea& area) {
    const storage::RecordCheck check(area.fields(), area.tablePath());
    const std::uint32_t last = area.lastRec();
    for (std::uint32_t recno = 1; recno <= last; ++recno) {
        area.goTo(recno);
        check(area.record().bytes(), recno);
    }
    area.goTop();
}

}  // namespace zup::support
