#include <chrono>

#include "support/message_service.h"
#include "support/storage/drive_checks.h"
#include "support/storage/error_rule.h"
#include "support/storage/lock_clock.h"
#include "support/storage/scoped_lock.h"
#include "support/storage/table_access.h"
#include "support/storage/wait_break.h"
#include "support/storage/work_areas.h"
#include "support/user_port.h"

namespace zup::support {

namespace {

constexpr auto kSilentPhase = std::chrono::seconds(3);
// Between tries: short enough to catch a released lock at once, long enough not to burn a core.
constexpr auto kRetryPause = std::chrono::milliseconds(10);
constexpr const char* kBusy = "Il sistema è momentaneamente occupato...";

// Retries `attempt` silently for three seconds, then behind the busy wait window until it
// succeeds; a wait message shown before comes back afterwards. A broken wait ends in the abort
// signal.
template <typename Attempt>
void retryUntilDone(Attempt&& attempt) {
    const std::string remembered = CURMSG();
    bool done = false;
    {
        const OthersWait waiting;
        LockClock& clock = lockClock();
        const auto start = clock.now();
        while (clock.now() - start < kSilentPhase) {
            if (attempt()) return;
            if (waitBroken()) throw AbortSignal();
            clock.pause(kRetryPause);
        }
        POPMSG(std::nullopt);
        POPMSG(kBusy);
        while (!(done = attempt()) && !waitBroken())
            clock.pause(kRetryPause);
        POPMSG(std::nullopt);
    }
    if (!remembered.empty()) POPMSG(remembered);
    if (!done) throw AbortSignal();
}

bool tryAppend(WorkArea& target) {
    setNETERR(false);
    const bool done = underErrorRule([&] { target.appendBlank(); });
    return done && !NETERR();
}

}  // namespace

void DBLOCK(WorkArea& target, bool record) {
    retryUntilDone([&] {
        bool locked = false;
        underErrorRule([&] { locked = record ? target.tryLockRecord() : target.tryLockFile(); });
        return locked;
    });
}

void DBLOCK(bool record) {
    DBLOCK(currentArea(), record);
}

void DBAPP(WorkArea& target) {
    DBLOCK(target, false);
    retryUntilDone([&] { return tryAppend(target); });
    DBLOCK(target, true);
}

void DBAPP() {
    DBAPP(currentArea());
}

void DBDEL(WorkArea& target, bool commit) {
    if (target.eof()) return;
    const ScopedLock locked(target, ScopedLock::Taking::File);
    underErrorRule([&] {
        const std::uint32_t current = target.recno();
        target.skip(1);
        const std::uint32_t next = target.eof() ? 0 : target.recno();
        target.goTo(current);
        target.setDeleted(true);
        if (commit) {
            target.commit();
            target.goTo(current);
        }
        if (next == 0)
            target.goTo(target.lastRec() + 1);
        else
            target.goTo(next);
    });
}

void DBDEL(bool commit) {
    DBDEL(currentArea(), commit);
}

bool DELREC(WorkArea& target) {
    if (target.eof()) {
        userPort().beep(440, 55);
        return false;
    }
    if (!POPMSG("Confermi la cancellazione?", support::MessageKind::OkCancel)) return false;
    if (ISPROTECTED(driveOf(target.tablePath()))) return false;
    DBDEL(target, true);
    return true;
}

bool DELREC() {
    return DELREC(currentArea());
}

}  // namespace zup::support
