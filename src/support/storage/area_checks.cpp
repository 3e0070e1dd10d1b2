#include "support/storage/area_checks.h"

#include "support/storage/table_check.h"

namespace zup::support {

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
