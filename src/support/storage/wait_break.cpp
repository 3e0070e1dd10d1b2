#include "support/storage/wait_break.h"

#include <atomic>

namespace zup::support {

namespace {

// Lock-free, so that a signal handler may touch them.
std::atomic<int> waits{0};
std::atomic<bool> broken{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

}  // namespace

bool waitingForOthers() {
    return waits.load() > 0;
}

void breakWait() {
    broken.store(true);
}

bool waitBroken() {
    return broken.load();
}

OthersWait::OthersWait() {
    ++waits;
}

OthersWait::~OthersWait() {
    --waits;
}

void resetWaitBreakForTesting() {
    broken.store(false);
}

}  // namespace zup::support
