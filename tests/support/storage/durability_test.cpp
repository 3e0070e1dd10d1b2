#include <cerrno>

#include "faulty_file_layer.h"
#include "storage_fixture.h"
#include "support/storage/errors.h"

namespace zup::storage_testing {
namespace {

using namespace support;

constexpr int kAppends = 12;
constexpr std::uint32_t kInitial = 3;

// The scripted run of the kill test: append movement i, and after every third append delete the
// record appended just before it. Each step ends with a commit.
struct Step {
    bool append = true;
    int index = 0;             // movement appended
    std::uint32_t target = 0;  // record deleted
};

std::vector<Step> script() {
    std::vector<Step> steps;
    for (int i = 0; i < kAppends; ++i) {
        steps.push_back({true, i, 0});
        if (i % 3 == 2) steps.push_back({false, 0, kInitial + static_cast<std::uint32_t>(i)});
    }
    return steps;
}

std::string noteOf(int i) {
    return "movimento " + std::to_string(i);
}

class Durability : public StorageTest {
  protected:
    void SetUp() override {
        makeMovements(
            "MOV",
            {{"20240101", "1.00", "a"}, {"20240102", "2.00", "b"}, {"20240103", "3.00", "c"}});
        DBCLOSE();
    }

    // Runs the script in a child that dies at disk operation `killAt`; returns the number of
    // steps the child saw committed.
    int runKilledAt(long killAt, bool& finished) {
        Pipe progress;
        Child child([&] {
            FaultyFileLayer layer(killAt, killNow);
            DBOPEN(false, "MOV", "", false, false);
            WorkArea& a = currentArea();
            for (const Step& s : script()) {
                if (s.append) {
                    DBAPP();
                    a.setDate("DATA", *Date::fromYmd(2024, 2, 1 + s.index));
                    a.setAmount("IMPORTO", Amount::fromCents(-100 * (s.index + 1)));
                    a.setText("NOTE", noteOf(s.index));
                } else {
                    a.goTo(s.target);
                    DBDEL(false);
                }
                a.commit();
                a.unlock();
                progress.signal();
            }
        });
        const int status = child.wait();
        finished = status == 0;
        int steps = 0;
        while (progress.poll())
            ++steps;
        return steps;
    }

    // Every committed step is in the table, which opens cleanly.
    void checkTable(int committed, long killAt) {
        const std::vector<Step> steps = script();
        ASSERT_NO_THROW(DBOPEN(false, "MOV", "", false, false)) << "kill at " << killAt;
        WorkArea& a = currentArea();
        ASSERT_TRUE(a.used()) << "kill at " << killAt;
        int appended = 0;
        for (int s = 0; s < committed; ++s)
            appended += steps[static_cast<std::size_t>(s)].append;
        ASSERT_GE(a.lastRec(), kInitial + appended) << "kill at " << killAt;
        for (int i = 0; i < appended; ++i) {
            a.goTo(kInitial + 1 + static_cast<std::uint32_t>(i));
            EXPECT_EQ(a.record().text("NOTE").substr(0, noteOf(i).size()), noteOf(i)) << killAt;
            EXPECT_EQ(a.record().amount("IMPORTO"), Amount::fromCents(-100 * (i + 1))) << killAt;
            EXPECT_EQ(a.record().date("DATA"), *Date::fromYmd(2024, 2, 1 + i)) << killAt;
        }
        for (int s = 0; s < committed; ++s) {
            const Step& step = steps[static_cast<std::size_t>(s)];
            if (step.append) continue;
            a.goTo(step.target);
            EXPECT_TRUE(a.deleted()) << "kill at " << killAt;
        }
        for (std::uint32_t r = 1; r <= kInitial; ++r) {
            a.goTo(r);
            EXPECT_FALSE(a.deleted());
        }
        DBCLOSE();
    }
};

TEST_F(Durability, KillingAnyDiskOperationOfAppendsEditsAndDeletesLosesNoCommittedRecord) {
    const std::string original = readBytes(path("MOV.DBF"));
    int points = 0;
    for (long killAt = 1;; ++killAt) {
        writeBytes(path("MOV.DBF"), original);
        bool finished = false;
        const int committed = runKilledAt(killAt, finished);
        checkTable(committed, killAt);
        if (finished) break;
        ++points;
    }
    EXPECT_GT(points, 80);  // every write, sync and header update of the run was a kill point
    RecordProperty("kill_points_appends", points);
}

TEST_F(Durability, KillingAPackAtAnyPointLeavesTheOldOrTheNewTable) {
    DBOPEN(false, "MOV", "", false, false);
    WorkArea& a = currentArea();
    for (int i = 0; i < 6000; ++i) {  // a table of several read-ahead blocks
        a.appendBlank();
        a.setText("NOTE", noteOf(i));
        if (i % 4 == 1) a.setDeleted(true);
    }
    a.commit();
    DBCLOSE();
    const std::string original = readBytes(path("MOV.DBF"));
    std::vector<std::string> live;
    DBOPEN(false, "MOV", "", false, false);
    for (a.goTop(); !a.eof(); a.skip(1))
        live.emplace_back(a.record().text("NOTE"));
    DBCLOSE();
    int points = 0;
    for (long killAt = 1;; ++killAt) {
        writeBytes(path("MOV.DBF"), original);
        Child child([&] {
            FaultyFileLayer layer(killAt, killNow);
            DBOPEN(false, "MOV", "", false, false);
            currentArea().pack();
            DBCLOSE();
        });
        const bool finished = child.wait() == 0;
        DBOPEN(false, "MOV", "", false, false);
        ASSERT_TRUE(a.used()) << "kill at " << killAt;
        const bool packed = a.lastRec() == live.size();
        EXPECT_TRUE(packed || a.lastRec() == 6003u) << "kill at " << killAt;
        std::vector<std::string> seen;
        for (a.goTop(); !a.eof(); a.skip(1))
            seen.emplace_back(a.record().text("NOTE"));
        EXPECT_EQ(seen, live) << "kill at " << killAt;
        DBCLOSE();
        fs::remove(path("\x7fMOV.DBF"));  // what the start-up clean-up removes
        if (finished) {
            EXPECT_TRUE(packed);
            break;
        }
        ++points;
    }
    EXPECT_GE(points, 5);
    RecordProperty("kill_points_pack", points);
}

TEST_F(Durability, AFailedWriteIsReportedAndTheTableStillOpens) {
    DBOPEN(false, "MOV", "", false, false);
    {
        FaultyFileLayer layer(2, [](const std::string& operation) {
            throw osError(ENOSPC, "MOV.DBF", operation, kGenWrite);
        });
        DBOPEN(false, "MOV", "", false, false);
        EXPECT_THROW(DBAPP(), AbortSignal);
    }
    EXPECT_EQ(port.messages(), std::vector<std::string>{"Spazio sul disco MOV.DBF insufficiente."});
    DBCLOSE();
    DBOPEN(false, "MOV", "", false, false);
    EXPECT_GE(currentArea().lastRec(), kInitial);
    EXPECT_EQ(walk().size(), currentArea().lastRec());
}

}  // namespace
}  // namespace zup::storage_testing
