#include <chrono>
#include <optional>
#include <set>
#include <thread>

#include "fake_lock_clock.h"
#include "faulty_file_layer.h"
#include "storage_fixture.h"
#include "support/storage/dbf_table.h"
#include "support/storage/drive_checks.h"
#include "support/storage/lock_table.h"
#include "support/storage/wait_break.h"

namespace zup::storage_testing {
namespace {

using namespace support;
using namespace std::chrono_literals;
using Type = testing::PortEvent::Type;

// A child process that takes what `take` takes and keeps it until the test lets it go (at the
// latest when the object goes), then runs `giveBack` and ends.
class Holder {
  public:
    explicit Holder(const std::function<void()>& take, const std::function<void()>& giveBack = {})
        : child_([&] {
              take();
              ready_.signal();
              release_.poll();  // blocks until let go, or until the test process is gone
              if (giveBack) giveBack();
          }) {
        if (!ready_.poll()) ADD_FAILURE() << "the holder ended before taking its lock";
    }
    ~Holder() { letGo(); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    // Lets go and waits for the child to end; its exit status.
    int letGo() {
        if (!status_) {
            release_.signal();
            status_ = child_.wait();
        }
        return *status_;
    }

  private:
    Pipe ready_;
    Pipe release_;
    Child child_;
    std::optional<int> status_;
};

void openMov(bool shared) {
    DBOPEN(true, "MOV", "", shared, false);
}

// Lets `holder` go once the program has paused `after` on `clock` in its wait.
void letGoAfter(FakeLockClock& clock, Holder& holder, std::chrono::milliseconds after) {
    clock.afterPause = [&holder, after](std::chrono::milliseconds waited) {
        if (waited >= after) holder.letGo();
    };
}

class Locking : public StorageTest {
  protected:
    void SetUp() override {
        makeMovements("MOV", {{"20240101", "1", "a"}, {"20240102", "2", "b"}});
        DBCLOSE();
    }
};

TEST_F(Locking, RecordLockHeldUnderThreeSecondsIsAwaitedSilently) {
    for (const auto heldFor : {10ms, 500ms, 2900ms}) {
        Holder holder([] {
            openMov(true);
            DBLOCK(true);
        });
        DBOPEN(false, "MOV", "", true, false);
        FakeLockClock clock;
        letGoAfter(clock, holder, heldFor);
        DBLOCK(true);
        EXPECT_GE(clock.waited(), heldFor);
        EXPECT_LT(clock.waited(), 3s) << heldFor.count();
        EXPECT_TRUE(port.events().empty()) << heldFor.count();
        EXPECT_EQ(holder.letGo(), 0);
        DBCLOSE();
    }
}

TEST_F(Locking, LongWaitShowsTheBusyWindowAfterThreeSecondsAndRestoresTheMessage) {
    Holder holder([] {
        openMov(true);
        DBLOCK(true);
    });
    DBOPEN(false, "MOV", "", true, false);
    POPMSG("Stampa in corso...");
    port.clear();
    FakeLockClock clock;
    letGoAfter(clock, holder, 10s);
    std::optional<std::chrono::milliseconds> shownAfter;
    port.onProcessEvents = [&] {
        if (!shownAfter && port.waitTexts() ==
                               std::vector<std::string>{"Il sistema è momentaneamente occupato..."})
            shownAfter = clock.waited();
    };
    DBLOCK(true);
    port.onProcessEvents = nullptr;  // the fixture's clean-up still processes events
    ASSERT_TRUE(shownAfter.has_value());
    EXPECT_GE(*shownAfter, 3s);
    EXPECT_LT(*shownAfter, 3100ms);
    EXPECT_GE(clock.waited(), 10s);
    std::vector<Type> types;
    for (const auto& e : port.events())
        types.push_back(e.type);
    EXPECT_EQ(types, std::vector<Type>(
                         {Type::WaitClose, Type::WaitOpen, Type::WaitClose, Type::WaitOpen}));
    EXPECT_EQ(port.waitTexts(),
              std::vector<std::string>(
                  {"Il sistema è momentaneamente occupato...", "Stampa in corso..."}));
    EXPECT_EQ(CURMSG(), "Stampa in corso...");
    EXPECT_EQ(holder.letGo(), 0);
}

TEST_F(Locking, OpenWaitsBehindADisabledWindowWhileAnotherProcessPreventsIt) {
    struct Case {
        bool childShared;
        bool ourShared;
        const char* text;
        const char* title;
    };
    for (const Case c : {Case{false, true, "E' in corso un'operazione di sistema...", "Attendere"},
                         Case{true, false, "Spegnere tutti i terminali...", "Attenzione"}}) {
        Holder holder([c] { openMov(c.childShared); });
        port.clear();
        FakeLockClock clock;
        letGoAfter(clock, holder, 1500ms);
        DBOPEN(true, "MOV", "", c.ourShared, false);
        EXPECT_GE(clock.waited(), 1500ms) << c.text;
        EXPECT_TRUE(currentArea().used());
        ASSERT_GE(port.events().size(), 4u);
        EXPECT_EQ(port.events()[0].type, Type::DisableWindow);
        EXPECT_EQ(port.events()[1].type, Type::WaitOpen);
        EXPECT_EQ(port.events()[1].text, c.text);
        EXPECT_EQ(port.events()[1].title, c.title);
        EXPECT_EQ(port.events().back().type, Type::EnableWindow);
        EXPECT_TRUE(port.messages().empty());  // a sharing violation never shows the error text
        EXPECT_FALSE(port.activeWindowDisabled());
        DBCLOSE();
        EXPECT_EQ(holder.letGo(), 0);
    }
}

// Ctrl+C at a terminal breaks a wait for another process: the wait gives up with the abort
// signal at its next try, its window gone, the active window back and the message shown before
// it back; and a later wait of the run gives up instead of waiting.
TEST_F(Locking, BrokenWaitGivesUpAtItsNextTry) {
    struct Case {
        const char* name;
        std::function<void()> take;  // in the other process
        std::function<void()> wait;  // here
        std::chrono::milliseconds breakAfter;
    };
    const auto lockRecord = [] {
        DBOPEN(false, "MOV", "", true, false);
        DBLOCK(true);
    };
    for (const Case& c : {
             Case{"open", [] { openMov(false); }, [] { openMov(true); }, 1500ms},
             Case{"silent lock",
                  [] {
                      openMov(true);
                      DBLOCK(true);
                  },
                  lockRecord, 1s},
             Case{"busy lock",
                  [] {
                      openMov(true);
                      DBLOCK(true);
                  },
                  lockRecord, 5s},
         }) {
        Holder holder(c.take);
        POPMSG("Stampa in corso...");
        port.clear();
        FakeLockClock clock;
        bool waitingSeen = false;
        clock.afterPause = [&](std::chrono::milliseconds waited) {
            waitingSeen = waitingSeen || waitingForOthers();
            if (waited >= c.breakAfter) breakWait();
        };
        EXPECT_THROW(c.wait(), AbortSignal) << c.name;
        EXPECT_LT(clock.waited(), c.breakAfter + 100ms) << c.name;
        EXPECT_TRUE(waitingSeen) << c.name;
        EXPECT_FALSE(waitingForOthers()) << c.name;
        EXPECT_FALSE(port.activeWindowDisabled()) << c.name;
        EXPECT_EQ(CURMSG(), "Stampa in corso...") << c.name;
        // Broken once, the run is ending: the next wait does not begin.
        const auto before = clock.waited();
        clock.afterPause = nullptr;
        EXPECT_THROW(c.wait(), AbortSignal) << c.name;
        EXPECT_LE(clock.waited() - before, 20ms) << c.name;
        resetWaitBreakForTesting();
        POPMSG(std::nullopt);
        CLOSEALL();
        EXPECT_EQ(holder.letGo(), 0) << c.name;
    }
}

TEST_F(Locking, NetusedTellsWhetherAnExclusiveOpenWouldFail) {
    EXPECT_FALSE(NETUSED("MOV"));
    EXPECT_FALSE(NETUSED("NESSUNO"));
    for (bool shared : {true, false}) {
        Holder holder([shared] { openMov(shared); });
        EXPECT_TRUE(NETUSED("mov")) << shared;
        EXPECT_TRUE(NETUSED(path("MOV.DBF"))) << shared;
        EXPECT_EQ(holder.letGo(), 0);
        EXPECT_FALSE(NETUSED("MOV")) << shared;
    }
    DBOPEN(true, "MOV", "", true, false);  // another area of this process counts as well
    EXPECT_TRUE(NETUSED("MOV"));
}

TEST_F(Locking, SharingEmulationAtTheEngine) {
    Holder holder([] { openMov(true); });
    try {
        storage::Table::open(path("MOV.DBF"), {false, false});
        ADD_FAILURE() << "exclusive open succeeded";
    } catch (const DbError& e) {
        EXPECT_EQ(e.info().genCode, kGenOpen);
        EXPECT_EQ(e.info().osCode, kOsSharingViolation);
        EXPECT_TRUE(e.info().canDefault);
    }
    auto second = storage::Table::open(path("MOV.DBF"), {true, false});  // shared beside shared
    EXPECT_EQ(second->recordCount(), 2u);
    DELFILE("MOV.DBF");  // held by a live process: stays, silently
    EXPECT_TRUE(fs::exists(path("MOV.DBF")));
    EXPECT_TRUE(port.messages().empty());
    EXPECT_EQ(holder.letGo(), 0);
}

TEST_F(Locking, RecordAndFileLocksAtTheirOffsets) {
    Holder holder([] {
        openMov(true);
        currentArea().goTo(2);
        DBLOCK(true);
    });
    DBOPEN(false, "MOV", "", true, false);
    WorkArea& a = currentArea();
    EXPECT_FALSE(a.tryLockFile());  // the file lock covers every record lock
    a.goTo(2);
    EXPECT_FALSE(a.tryLockRecord());
    a.goTo(1);
    EXPECT_TRUE(a.tryLockRecord());
    auto raw = storage::fileLayer().open(path("MOV.DBF"), storage::OpenMode::ReadWrite);
    EXPECT_TRUE(raw->heldElsewhere(storage::kLockBase + 1, 1, storage::LockKind::Write));
    EXPECT_TRUE(raw->heldElsewhere(storage::kLockBase + 2, 1, storage::LockKind::Write));
    EXPECT_FALSE(raw->heldElsewhere(storage::kLockBase + 3, 1, storage::LockKind::Write));
    EXPECT_FALSE(raw->heldElsewhere(storage::kLockBase, 1, storage::LockKind::Write));
    EXPECT_EQ(holder.letGo(), 0);
    EXPECT_TRUE(a.tryLockFile());
    EXPECT_TRUE(raw->heldElsewhere(storage::kLockBase + 294'967'295, 1, storage::LockKind::Write));
    EXPECT_FALSE(raw->heldElsewhere(storage::kLockBase + 294'967'296, 1, storage::LockKind::Write));
    a.goTo(1);
    EXPECT_TRUE(a.tryLockRecord());  // releases the file lock
    EXPECT_FALSE(raw->heldElsewhere(storage::kLockBase + 2, 1, storage::LockKind::Write));
}

TEST_F(Locking, AppendsUnderContentionAllArrive) {
    constexpr int kPerChild = 40;
    auto appender = [](const char* tag) {
        return [tag] {
            DBOPEN(true, "MOV", "", true, false);
            for (int i = 0; i < kPerChild; ++i) {
                DBAPP();
                currentArea().setText("NOTE", std::string(tag) + std::to_string(i));
                currentArea().commit();
                currentArea().unlock();
            }
        };
    };
    Child first(appender("x")), second(appender("y"));
    Holder blocker([] {
        openMov(true);
        DBLOCK(false);
    });                                  // a file lock in the way
    std::this_thread::sleep_for(700ms);  // while the appenders wait on it
    EXPECT_EQ(blocker.letGo(), 0);
    EXPECT_EQ(first.wait(), 0);
    EXPECT_EQ(second.wait(), 0);
    DBOPEN(false, "MOV", "", false, false);
    std::set<std::string> notes;
    for (std::uint32_t r : walk()) {
        currentArea().goTo(r);
        notes.insert(std::string(currentArea().record().text("NOTE")));
    }
    EXPECT_EQ(currentArea().lastRec(), 2u + 2 * kPerChild);
    EXPECT_EQ(notes.size(), 2u + 2 * kPerChild);
}

// Of the record and file locks only the new record's stays; the append lock keeps other appenders
// off the new record's place until the commit counts it.
TEST_F(Locking, AppendLeavesExactlyTheNewRecordLocked) {
    DBOPEN(false, "MOV", "", true, false);
    DBAPP();
    WorkArea& a = currentArea();
    EXPECT_EQ(a.recno(), 3u);
    auto raw = storage::fileLayer().open(path("MOV.DBF"), storage::OpenMode::ReadWrite);
    EXPECT_TRUE(raw->heldElsewhere(storage::kLockBase + 3, 1, storage::LockKind::Write));
    EXPECT_FALSE(raw->heldElsewhere(storage::kLockBase + 2, 1, storage::LockKind::Write));
    EXPECT_TRUE(raw->heldElsewhere(storage::kLockBase, 1, storage::LockKind::Write));
    a.commit();
    EXPECT_FALSE(raw->heldElsewhere(storage::kLockBase, 1, storage::LockKind::Write));
    EXPECT_TRUE(raw->heldElsewhere(storage::kLockBase + 3, 1, storage::LockKind::Write));
}

// From its append to its commit an appender holds the append lock, and always a record or file
// lock besides, that keeps other appenders from taking the file lock: one that got it would wait
// for the append lock while the appender waited for that file lock to lock its new record, for
// ever. An unlock before the commit counts the record and lets the append lock go with the others.
TEST_F(Locking, AnAppenderKeepsOtherAppendersOutUntilItsRecordIsCounted) {
    Pipe appended, unlocked, go;
    Child appender([&] {
        FaultyFileLayer layer(0, killNow);  // no fault: a hold where the new record gets locked
        bool paused = false;
        auto pause = [&] {
            if (paused) return;
            paused = true;
            appended.signal();
            go.waitForSignal();
        };
        layer.beforeLock = [&](std::uint64_t offset) {
            if (offset == storage::kLockBase + 3) pause();
        };
        DBOPEN(false, "MOV", "", true, false);
        DBAPP();
        pause();
        currentArea().setText("NOTE", "c");
        currentArea().unlock();
        unlocked.signal();
        go.waitForSignal();
    });
    auto raw = storage::fileLayer().open(path("MOV.DBF"), storage::OpenMode::ReadWrite);
    auto heldThere = [&](std::uint64_t offset, std::uint64_t length) {
        return raw->heldElsewhere(offset, length, storage::LockKind::Write);
    };
    appended.waitForSignal();
    EXPECT_TRUE(heldThere(storage::kLockBase, 1));
    EXPECT_TRUE(heldThere(storage::kLockBase + 1, storage::kFileLockLength));
    go.signal();
    unlocked.waitForSignal();
    EXPECT_FALSE(heldThere(storage::kLockBase, storage::kFileLockLength + 1));
    auto table = storage::Table::open(path("MOV.DBF"), {true, true});
    EXPECT_EQ(table->recordCount(), 3u);
    if (table->recordCount() == 3) {
        EXPECT_EQ(table->record(3).substr(64, 2), "c ");
    }
    go.signal();
    EXPECT_EQ(appender.wait(), 0);
}

// Two processes open one account at once. The late one opened the file just before the other's
// pack renamed a packed copy over it, and takes its lock only after the other one has added a
// movement and closed: it must see that it holds the discarded file and open the table again,
// or its own pack would put the old table back over that movement.
TEST_F(Locking, AnOpenThatLockedATableReplacedByAPackOpensTheTableAgain) {
    DBOPEN(false, "MOV", "", false, false);
    currentArea().setDeleted(true);  // the next openings pack
    DBCLOSE();
    auto addMovement = [](const char* note) {
        DBOPEN(false, "MOV", "", false, false);
        currentArea().pack();
        DBAPP();
        currentArea().setText("NOTE", note);
        currentArea().commit();
        DBCLOSE();
    };
    Pipe opened, go;
    Child late([&] {
        FaultyFileLayer layer(0, killNow);  // no fault: a hold between open and lock
        bool held = false;
        layer.beforeLock = [&](std::uint64_t offset) {
            if (offset != storage::kSharingByte || held) return;
            held = true;
            opened.signal();
            go.waitForSignal();
        };
        addMovement("secondo");
    });
    opened.waitForSignal();
    addMovement("primo");
    go.signal();
    EXPECT_EQ(late.wait(), 0);
    DBOPEN(false, "MOV", "", false, false);
    std::vector<std::string> notes;
    for (std::uint32_t r : walk()) {
        currentArea().goTo(r);
        notes.emplace_back(currentArea().record().text("NOTE").substr(0, 7));
    }
    EXPECT_EQ(notes, std::vector<std::string>({"b      ", "primo  ", "secondo"}));
}

TEST_F(Locking, LockTableSerialisesSystemOperations) {
    SCREATE();
    ASSERT_TRUE(fs::exists(path("NET")));
    {
        auto net = storage::Table::open(path("NET"), {true, true});
        EXPECT_EQ(net->recordCount(), 1u);
        ASSERT_EQ(net->fields().size(), 1u);
        EXPECT_EQ(net->fields()[0].name, "LOCK");
        EXPECT_EQ(net->fields()[0].width, 1);
    }
    SLOCK();  // blank session name: nothing
    EXPECT_FALSE(area(kLockTableArea).used());
    setSessionName("SESS0001");
    Holder other([] { SLOCK(); }, [] { SUNLOCK(); });
    FakeLockClock clock;
    letGoAfter(clock, other, 1200ms);
    SLOCK();
    EXPECT_GE(clock.waited(), 1200ms);
    EXPECT_TRUE(area(kLockTableArea).used());
    EXPECT_EQ(currentAreaNumber(), 1);
    SUNLOCK();
    EXPECT_FALSE(area(kLockTableArea).used());
    EXPECT_EQ(other.letGo(), 0);
}

}  // namespace
}  // namespace zup::storage_testing
