#include "support/storage/scoped_lock.h"

#include <cerrno>

#include "faulty_file_layer.h"
#include "storage_fixture.h"
#include "support/storage/error_rule.h"

namespace zup::storage_testing {
namespace {

using namespace support;
using Taking = ScopedLock::Taking;

// Two shared opens of one table, as two copies of the program have it: a lock one of them keeps
// is a file lock the other cannot take.
class ScopedLockTest : public StorageTest {
  protected:
    void SetUp() override {
        makeMovements("MOV", {{"20240101", "1", "a"}, {"20240102", "2", "b"}});
        DBCLOSE();
        original_ = readBytes(path("MOV.DBF"));
    }
    void openBoth() {
        holder_ = &DBOPEN(true, "MOV", GETNEWALIAS(), true, false);
        other_ = &DBOPEN(true, "MOV", GETNEWALIAS(), true, false);
        holder_->goTo(1);
    }
    // Whether the other open can lock the whole file now; it lets it go again at once.
    bool otherLocksTheFile() {
        bool locked = false;
        underErrorRule([&] { locked = other_->tryLockFile(); });
        other_->unlock();
        return locked;
    }

    std::string original_;
    WorkArea* holder_ = nullptr;
    WorkArea* other_ = nullptr;
};

TEST_F(ScopedLockTest, HeldInsideTheScopeAndLetGoOnLeavingItByEitherWay) {
    struct Case {
        const char* name;
        Taking what;
        bool aborted;
    };
    const Case cases[] = {
        {"record", Taking::Record, false}, {"record, aborted", Taking::Record, true},
        {"file", Taking::File, false},     {"file, aborted", Taking::File, true},
        {"append", Taking::Append, false}, {"append, aborted", Taking::Append, true},
    };
    for (const Case& c : cases) {
        openBoth();
        bool heldInside = true;
        try {
            const ScopedLock held(*holder_, c.what);
            heldInside = !otherLocksTheFile();
            if (c.aborted) throw AbortSignal();
        } catch (const AbortSignal&) {
            EXPECT_TRUE(c.aborted) << c.name;
        }
        EXPECT_TRUE(heldInside) << c.name;
        EXPECT_TRUE(otherLocksTheFile()) << c.name;
        CLOSEALL();
    }
    EXPECT_TRUE(port.messages().empty());
}

// The deletion's own write fails, at each of its writes in turn: the user is told, and the file
// lock it took goes all the same.
TEST_F(ScopedLockTest, ADeletionWhoseWriteFailsLetsTheFileLockGo) {
    for (long failAt = 1;; ++failAt) {
        writeBytes(path("MOV.DBF"), original_);
        port.clear();
        long operations = 0;
        bool aborted = false;
        {
            FaultyFileLayer layer(failAt, [](const std::string& operation) {
                throw osError(ENOSPC, "MOV.DBF", operation, kGenWrite);
            });
            openBoth();
            const long beforeDeletion = layer.operations();
            ASSERT_LT(beforeDeletion, failAt) << "the opens write";
            try {
                DBDEL(*holder_, true);
            } catch (const AbortSignal&) {
                aborted = true;
            }
            operations = layer.operations();
            layer.heal();
            EXPECT_TRUE(otherLocksTheFile()) << "failing at " << failAt;
            CLOSEALL();
        }
        if (operations < failAt) {
            EXPECT_FALSE(aborted);
            EXPECT_GT(failAt, 1) << "the deletion wrote nothing";
            break;
        }
        EXPECT_TRUE(aborted) << "failing at " << failAt;
        EXPECT_EQ(port.messages(),
                  std::vector<std::string>{"Spazio sul disco MOV.DBF insufficiente."})
            << "failing at " << failAt;
    }
}

#ifndef NDEBUG
using ScopedLockDeathTest = ScopedLockTest;

// Callers' faults stop a debug build where they happen, instead of a lock wait that never ends
// or a record read at a wrapped-around offset.
TEST_F(ScopedLockDeathTest, ALockWithoutATableAndRecordZeroAreRefused) {
    EXPECT_DEATH({ const ScopedLock held(currentArea(), Taking::File); }, "area.used");
    openBoth();
    EXPECT_DEATH(holder_->recordAt(0), "recno >= 1");
}
#endif

}  // namespace
}  // namespace zup::storage_testing
