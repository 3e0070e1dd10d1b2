#pragma once

#include "support/storage/work_area.h"

namespace zup::support {

// A lock of one work area held for a scope: taken at construction by DBLOCK or DBAPP (a broken
// wait throws AbortSignal from there, and the scope never starts), released on every exit from
// the scope, the one by the abort signal included. What must happen before the release (dropping
// the records an aborted append left, which the release would otherwise count) belongs inside
// the scope.
class ScopedLock {
  public:
    enum class Taking {
        Record,  // the current record (DBLOCK)
        File,    // the whole file (DBLOCK)
        Append,  // a new blank record, left current and locked (DBAPP)
    };

    // `area` has a table open.
    ScopedLock(WorkArea& area, Taking what);
    // The release writes a changed record first, so it runs under the error rule; the user is
    // told of a failure there, and its abort goes no further: the scope may be ending by one
    // already, and what it wrote was committed before.
    ~ScopedLock();
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

  private:
    WorkArea& area_;
};

}  // namespace zup::support
