#include "support/storage/scoped_lock.h"

#include <cassert>

#include "support/storage/error_rule.h"
#include "support/storage/table_access.h"

namespace zup::support {

ScopedLock::ScopedLock(WorkArea& area, Taking what) : area_(area) {
    // A lock on an area with no table is never granted: the wait would never end.
    assert(area.used());
    switch (what) {
        case Taking::Record:
            DBLOCK(area_, true);
            break;
        case Taking::File:
            DBLOCK(area_, false);
            break;
        case Taking::Append:
            DBAPP(area_);
            break;
    }
}

ScopedLock::~ScopedLock() {
    try {
        underErrorRule([&] { area_.unlock(); });
    } catch (const AbortSignal&) {
        // Told by the error rule; see the header.
    }
}

}  // namespace zup::support
