#include <cerrno>
#include <cstdio>

#include "faulty_file_layer.h"
#include "storage_fixture.h"
#include "support/storage/error_rule.h"
#include "support/storage/errors.h"

namespace zup::storage_testing {
namespace {

using namespace support;

// Forty movements fill the table's first page, so the appended ones, and the edits of them, lie
// on another page than the header that counts them. (An edit is one write of the whole record;
// a record that straddles two pages can still be torn between them by a cut, which only a journal
// would prevent: the script edits none of those.)
constexpr std::uint32_t kInitial = 40;
constexpr int kAppends = 12;

// One movement as the file holds it: the raw field bytes and the deletion flag.
struct Movement {
    std::string data;
    std::string importo;
    std::string note;
    bool deleted = false;
    bool operator==(const Movement&) const = default;
};

std::string importoText(long cents) {
    char text[32];
    std::snprintf(text, sizeof text, "%10.2f", static_cast<double>(cents) / 100);
    return text;
}

std::string padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

std::string initialDate(std::uint32_t r) {
    return Date::fromYmd(2024, 1, 1 + static_cast<int>(r % 28))->toStorage();
}

std::vector<Movement> initialMovements() {
    std::vector<Movement> rows;
    for (std::uint32_t r = 1; r <= kInitial; ++r)
        rows.push_back({initialDate(r), importoText(100 * r),
                        padded("iniziale " + std::to_string(r), 40), false});
    return rows;
}

// The scripted run: movement i is appended; after every third append the movement appended just
// before it is deleted, and after others the one before it is changed. Each step is committed.
// The last step appends a list of movements under one commit, as an import does.
enum class Kind { Append, Edit, Delete, List };
constexpr int kListLength = 3;
struct Step {
    Kind kind = Kind::Append;
    int index = 0;             // of the append it follows
    std::uint32_t target = 0;  // record edited or deleted
};

std::vector<Step> script() {
    std::vector<Step> steps;
    for (int i = 0; i < kAppends; ++i) {
        const std::uint32_t previous = kInitial + static_cast<std::uint32_t>(i);
        steps.push_back({Kind::Append, i, 0});
        if (i % 3 == 2) steps.push_back({Kind::Delete, i, previous});
        if (i % 3 == 1) steps.push_back({Kind::Edit, i, previous});
    }
    steps.push_back({Kind::List, kAppends, 0});
    return steps;
}

Movement appended(int i) {
    return {Date::fromYmd(2024, 2, 1 + i)->toStorage(), importoText(-100 * (i + 1)),
            padded("movimento " + std::to_string(i), 40), false};
}

// The table after the first `count` steps of the script.
std::vector<Movement> afterSteps(std::size_t count) {
    std::vector<Movement> rows = initialMovements();
    const std::vector<Step> steps = script();
    for (std::size_t s = 0; s < count && s < steps.size(); ++s) {
        const Step& step = steps[s];
        if (step.kind == Kind::Append) rows.push_back(appended(step.index));
        for (int j = 0; step.kind == Kind::List && j < kListLength; ++j)
            rows.push_back(appended(step.index + j));
        if (step.kind == Kind::Delete) rows[step.target - 1].deleted = true;
        if (step.kind == Kind::Edit) {
            rows[step.target - 1].importo = importoText(5000 + step.index);
            rows[step.target - 1].note = padded("modificato " + std::to_string(step.index), 40);
        }
    }
    return rows;
}

// Runs one step the way the program's commands do; errors go through the error rule.
void perform(WorkArea& a, const Step& step) {
    if (step.kind == Kind::List) {
        for (int j = 0; j < kListLength; ++j) {
            DBAPP(a);
            underErrorRule([&] {
                const Movement m = appended(step.index + j);
                a.setText("DATA", m.data);
                a.setText("IMPORTO", m.importo);
                a.setText("NOTE", m.note);
            });
        }
        underErrorRule([&] { a.commit(); });
    } else if (step.kind == Kind::Append) {
        DBAPP(a);
        underErrorRule([&] {
            const Movement m = appended(step.index);
            a.setText("DATA", m.data);
            a.setText("IMPORTO", m.importo);
            a.setText("NOTE", m.note);
            a.commit();
        });
    } else if (step.kind == Kind::Edit) {
        a.goTo(step.target);
        DBLOCK(a, true);
        underErrorRule([&] {
            a.setAmount("IMPORTO", Amount::fromCents(5000 + step.index));
            a.setText("NOTE", "modificato " + std::to_string(step.index));
            a.commit();
        });
    } else {
        a.goTo(step.target);
        DBDEL(a, false);
        underErrorRule([&] { a.commit(); });
    }
    a.unlock();
}

std::string lossName(PowerLoss loss) {
    switch (loss) {
        case PowerLoss::None:
            return "Kill";
        case PowerLoss::DropAll:
            return "PowerCutKeepingNothingUnsynced";
        case PowerLoss::KeepLatest:
            return "PowerCutKeepingTheLatestWrite";
        case PowerLoss::Alternate:
            return "PowerCutKeepingEverySecondPage";
    }
    return "";
}

// Where two tables first differ, for the failure message.
std::string firstDifference(const std::vector<Movement>& seen, const std::vector<Movement>& want) {
    if (seen.size() != want.size())
        return std::to_string(seen.size()) + " records, " + std::to_string(want.size()) +
               " expected";
    for (std::size_t r = 0; r < seen.size(); ++r)
        if (!(seen[r] == want[r]))
            return "record " + std::to_string(r + 1) + ": '" + seen[r].data + seen[r].importo +
                   seen[r].note + (seen[r].deleted ? "' deleted" : "'") + ", expected '" +
                   want[r].data + want[r].importo + want[r].note +
                   (want[r].deleted ? "' deleted" : "'");
    return "none";
}

class Durability : public StorageTest {
  protected:
    void SetUp() override {
        std::vector<Row> rows;
        for (const Movement& m : initialMovements())
            rows.push_back({m.data, m.importo.substr(m.importo.find_first_not_of(' ')), m.note});
        makeMovements("MOV", rows);
        DBCLOSE();
        original_ = readBytes(path("MOV.DBF"));
    }

    // The table as the next process finds it; fails the test when it does not open.
    std::vector<Movement> tableRead(const std::string& when) {
        std::vector<Movement> rows;
        port.clear();
        EXPECT_NO_THROW(DBOPEN(false, "MOV", "", false, false)) << when;
        EXPECT_TRUE(port.messages().empty()) << when << ": " << port.messages().front();
        WorkArea& a = currentArea();
        for (std::uint32_t r = 1; a.used() && r <= a.lastRec(); ++r) {
            a.goTo(r);
            const RecordView m = a.record();
            rows.push_back({std::string(m.text("DATA")), std::string(m.text("IMPORTO")),
                            std::string(m.text("NOTE")), m.deleted()});
        }
        DBCLOSE();
        return rows;
    }

    // The table is the one of the last step the run saw committed, or of the step after it.
    void expectStepBoundary(std::size_t committed, const std::string& when) {
        const std::vector<Movement> seen = tableRead(when);
        const std::vector<Movement> last = afterSteps(committed), next = afterSteps(committed + 1);
        EXPECT_TRUE(seen == last || seen == next)
            << when << ", " << committed << " steps committed: " << firstDifference(seen, last);
    }

    std::string original_;
};

class DurabilityCut : public Durability, public ::testing::WithParamInterface<PowerLoss> {
  protected:
    // Runs the script in a child whose disk fails at operation `killAt`; returns the number of
    // steps the child saw committed.
    std::size_t runCutAt(long killAt, bool& finished) {
        Pipe progress;
        Child child([&] {
            FaultyFileLayer layer(killAt, killNow, GetParam());
            DBOPEN(false, "MOV", "", false, false);
            for (const Step& s : script()) {
                perform(currentArea(), s);
                progress.signal();
            }
        });
        const int status = child.wait();
        EXPECT_TRUE(status == 0 || status == 128 + SIGKILL) << "child ended with " << status;
        finished = status == 0;
        std::size_t steps = 0;
        while (progress.poll())
            ++steps;
        return steps;
    }
};

TEST_P(DurabilityCut, AppendsEditsAndDeletesCutAtAnyDiskOperationLeaveACommittedTable) {
    int points = 0;
    for (long killAt = 1;; ++killAt) {
        writeBytes(path("MOV.DBF"), original_);
        bool finished = false;
        const std::size_t committed = runCutAt(killAt, finished);
        expectStepBoundary(committed, lossName(GetParam()) + " at " + std::to_string(killAt));
        if (finished) break;
        ++points;
    }
    // Each step writes, stamps or counts, and syncs at least once: all of them were cut points.
    EXPECT_GE(points, static_cast<int>(3 * script().size()));
    RecordProperty("cut_points", points);
}

TEST_P(DurabilityCut, APackCutAtAnyPointLeavesTheOldOrTheNewTable) {
    DBOPEN(false, "MOV", "", false, false);
    WorkArea& a = currentArea();
    for (int i = 0; i < 6000; ++i) {  // a table of several read-ahead blocks
        a.appendBlank();
        a.setText("NOTE", "movimento " + std::to_string(i));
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
            FaultyFileLayer layer(killAt, killNow, GetParam());
            DBOPEN(false, "MOV", "", false, false);
            currentArea().pack();
            DBCLOSE();
        });
        const bool finished = child.wait() == 0;
        const std::string when = lossName(GetParam()) + " at " + std::to_string(killAt);
        ASSERT_NO_THROW(DBOPEN(false, "MOV", "", false, false)) << when;
        ASSERT_TRUE(a.used()) << when;
        const bool packed = a.lastRec() == live.size();
        EXPECT_TRUE(packed || a.lastRec() == kInitial + 6000) << when;
        std::vector<std::string> seen;
        for (a.goTop(); !a.eof(); a.skip(1))
            seen.emplace_back(a.record().text("NOTE"));
        EXPECT_EQ(seen, live) << when;
        DBCLOSE();
        fs::remove(path("\x7fMOV.DBF"));  // what the start-up clean-up removes
        if (finished) {
            EXPECT_TRUE(packed);
            break;
        }
        ++points;
    }
    EXPECT_GE(points, 5);
    RecordProperty("cut_points_pack", points);
}

INSTANTIATE_TEST_SUITE_P(Modes, DurabilityCut,
                         ::testing::Values(PowerLoss::None, PowerLoss::DropAll,
                                           PowerLoss::KeepLatest, PowerLoss::Alternate),
                         [](const auto& info) { return lossName(info.param); });

// A write that fails half-way (a full disk) is reported; the movement is then in the table whole
// or not at all, never half-written, and the table opens.
TEST_F(Durability, AWriteErrorAtAnyPointOfAStepNeverLeavesItHalfDone) {
    struct Case {
        const char* name;
        Step step;
    };
    const Case cases[] = {{"append", {Kind::Append, 0, 0}},
                          {"edit", {Kind::Edit, 0, kInitial}},
                          {"delete", {Kind::Delete, 0, kInitial}}};
    for (const Case& c : cases) {
        std::vector<Movement> done = initialMovements();
        if (c.step.kind == Kind::Append) done.push_back(appended(0));
        if (c.step.kind == Kind::Edit) {
            done[kInitial - 1].importo = importoText(5000);
            done[kInitial - 1].note = padded("modificato 0", 40);
        }
        if (c.step.kind == Kind::Delete) done[kInitial - 1].deleted = true;
        for (long failAt = 1;; ++failAt) {
            writeBytes(path("MOV.DBF"), original_);
            long operations = 0;
            bool aborted = false;
            {
                FaultyFileLayer layer(failAt, [](const std::string& operation) {
                    throw osError(ENOSPC, "MOV.DBF", operation, kGenWrite);
                });
                DBOPEN(false, "MOV", "", false, false);
                port.clear();
                try {
                    perform(currentArea(), c.step);
                } catch (const AbortSignal&) {
                    aborted = true;
                }
                operations = layer.operations();
                layer.heal();  // room on the disk again: the close writes what is left
                DBCLOSE();
            }
            EXPECT_EQ(aborted, operations >= failAt) << c.name << " failing at " << failAt;
            if (operations < failAt) break;
            EXPECT_EQ(port.messages(),
                      std::vector<std::string>{"Spazio sul disco MOV.DBF insufficiente."});
            const std::vector<Movement> seen = tableRead(c.name);
            EXPECT_TRUE(seen == initialMovements() || seen == done)
                << c.name << " failing at " << failAt << ": " << firstDifference(seen, done);
        }
    }
}

}  // namespace
}  // namespace zup::storage_testing
