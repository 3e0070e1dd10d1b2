/*
 * Tests of the import journal, a text file of blocks. Each block has an opening
 * "IMPORTAZIONE;RIGHE=n;PRESENTI=m", one line per row (key, yyyymmdd date, amount with a dot) and
 * a closing "FATTO". readJournal loads closed blocks into an ImportMemory and reports an unclosed
 * last block as a PendingBlock. beginJournalBlock opens a block and gives its start;
 * closeJournalBlock then closes it, or cutJournal cuts the file back to that start. The writing
 * calls return 0 on success or an errno value such as EACCES.
 */
#include "statements/import_journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace zup::statements {
namespace {

namespace fs = std::filesystem;

// Each fixture gets a folder named by the process id, emptied before and removed after, so a run
// cannot read a journal left by another.
class ImportJournal : public ::testing::Test {
  protected:
    ImportJournal() {
        folder_ = fs::temp_directory_path() / ("zup-journal-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        file_ = (folder_ / "CONTO.IMP").string();
    }
    ~ImportJournal() override { fs::remove_all(folder_); }

    // Replaces the whole file with exactly these bytes; binary mode, so no line ends are
    // translated.
    void write(const std::string& bytes) { std::ofstream(file_, std::ios::binary) << bytes; }
    std::string bytes() const {
        std::ifstream in(file_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path folder_;
    std::string file_;
};

// A remembered row dated in March 2026; -1000 cents is written as -10.00.
ImportMemory::Remembered row(const char* key, int day, long long cents) {
    return {key, *Date::fromYmd(2026, 3, day), Amount::fromCents(cents)};
}

// What a journal written by the program, then cut or damaged, reads as.
TEST_F(ImportJournal, ReadsClosedBlocksAndFindsThePendingOne) {
    // One closed block of two rows, dated 5 and 6 March.
    const std::string closed =
        "IMPORTAZIONE;RIGHE=2;PRESENTI=0\nA1;20260305;-10.00\n"
        "B2;20260306;25.50\nFATTO\n";
    // PRESENTI=1 is what pending->before reports.
    const std::string opening = "IMPORTAZIONE;RIGHE=2;PRESENTI=1\n";
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> known;  // keys, in the order rows() gives them sorted
        bool pending;
        bool whole;
        std::size_t pendingRows;
    } cases[] = {
        {"closed", closed, {"A1", "B2"}, false, false, 0},
        {"a second block pending, whole",
         closed + opening + "C3;20260307;-1.00\nD4;20260307;-2.00\n",
         {"A1", "B2"},
         true,
         true,
         2},
        {"its last line torn",
         closed + opening + "C3;20260307;-1.00\nD4;2026",
         {"A1", "B2"},
         true,
         false,
         1},
        {"its closing torn",
         closed + opening + "C3;20260307;-1.00\nD4;20260307;-2.00\nFAT",
         {"A1", "B2"},
         true,
         true,
         2},
        {"a stray closing and a line of no row",
         "FATTO\n\nxyz\n" + closed,
         {"A1", "B2"},
         false,
         false,
         0},
        {"a block an opening follows: kept",
         opening + "C3;20260307;-1.00\n" + closed,
         {"A1", "B2", "C3"},
         false,
         false,
         0},
        {"Windows line ends",
         "IMPORTAZIONE;RIGHE=1;PRESENTI=0\r\nA1;20260305;-10.00\r\nFATTO\r\n",
         {"A1"},
         false,
         false,
         0},
    };
    for (const auto& c : cases) {
        write(c.bytes);
        ImportMemory memory;
        std::optional<PendingBlock> pending;
        // A null filter reads everything. Rows of a pending block never enter the memory; they are
        // only reported in the pending block.
        ASSERT_TRUE(readJournal(file_, nullptr, memory, pending)) << c.name;
        std::vector<std::string> keys;
        for (const auto& r : memory.rows())
            keys.push_back(r.key);
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, c.known) << c.name;
        ASSERT_EQ(pending.has_value(), c.pending) << c.name;
        if (!pending) continue;
        // Every pending case puts its opening right after `closed`, so the block starts at
        // closed.size() bytes.
        EXPECT_EQ(pending->start, static_cast<off_t>(closed.size())) << c.name;
        EXPECT_EQ(pending->before, 1u) << c.name;
        // Whole when all the rows RIGHE counts are present. A torn closing keeps the block whole,
        // while a torn row line does not and is not counted.
        EXPECT_EQ(pending->whole, c.whole) << c.name;
        EXPECT_EQ(pending->rows.size(), c.pendingRows) << c.name;
        // While a block is pending, the journal is not settled.
        EXPECT_FALSE(journalSettled(file_)) << c.name;
    }
}

TEST_F(ImportJournal, APendingBlockIsClosedOrCutOffWhole) {
    off_t first = 0, second = 0;
    // Opens a one-row block with PRESENTI=0 and sets `first` to its offset; until it is closed,
    // the journal is not settled.
    ASSERT_EQ(beginJournalBlock(file_, {row("A1", 5, -1000)}, 0, first), 0);
    EXPECT_FALSE(journalSettled(file_));
    ASSERT_EQ(closeJournalBlock(file_), 0);
    EXPECT_TRUE(journalSettled(file_));
    const std::string settled = bytes();
    EXPECT_EQ(settled, "IMPORTAZIONE;RIGHE=1;PRESENTI=0\nA1;20260305;-10.00\nFATTO\n");

    // The second block starts where the settled bytes end, so cutting there gives back exactly
    // those bytes.
    ASSERT_EQ(beginJournalBlock(file_, {row("B2", 6, 500), row("C3", 7, -1)}, 3, second), 0);
    EXPECT_EQ(second, static_cast<off_t>(settled.size()));
    ASSERT_EQ(cutJournal(file_, second), 0);
    EXPECT_EQ(bytes(), settled);

    // A torn closing is cut off before the block is closed again.
    ASSERT_EQ(beginJournalBlock(file_, {row("B2", 6, 500)}, 3, second), 0);
    // Leaves a torn closing. readJournal still calls the block whole, and closing at cleanEnd
    // drops the torn text, so exactly one FATTO follows the row.
    std::ofstream(file_, std::ios::binary | std::ios::app) << "FA";
    ImportMemory memory;
    std::optional<PendingBlock> pending;
    ASSERT_TRUE(readJournal(file_, nullptr, memory, pending));
    ASSERT_TRUE(pending && pending->whole);
    ASSERT_EQ(closeJournalBlock(file_, pending->cleanEnd), 0);
    EXPECT_EQ(bytes(), settled + "IMPORTAZIONE;RIGHE=1;PRESENTI=3\nB2;20260306;5.00\nFATTO\n");
}

// An import reads only what its statement can meet: the rows of its keys, and the movements of
// its amounts up to its last day.
TEST_F(ImportJournal, AFilterKeepsOnlyWhatTheStatementCanMeet) {
    off_t start = 0;
    ASSERT_EQ(beginJournalBlock(file_,
                                {row("A1", 5, -1000), row("B2", 5, -1000), row("C3", 9, -1000),
                                 row("D4", 5, 700)},
                                0, start),
              0);
    ASSERT_EQ(closeJournalBlock(file_), 0);
    JournalFilter filter;
    // Only listed keys are remembered; Z9 is in no block, so it stays unknown.
    filter.keys = {"B2", "Z9"};
    filter.cents = {-1000};
    // Movements are counted only with an amount in `cents` and a day up to `lastDay`.
    filter.lastDay = *Date::fromYmd(2026, 3, 8);
    ImportMemory memory;
    std::optional<PendingBlock> pending;
    ASSERT_TRUE(readJournal(file_, &filter, memory, pending));
    EXPECT_FALSE(memory.contains("A1"));
    EXPECT_TRUE(memory.contains("B2"));
    EXPECT_FALSE(memory.contains("Z9"));
    // A1 and B2 both count on the 5th, A1 too although its key is not listed. C3 falls after the
    // 8th, and D4's amount is not listed.
    EXPECT_EQ(memory.imported(*Date::fromYmd(2026, 3, 5), Amount::fromCents(-1000)), 2);
    EXPECT_EQ(memory.imported(*Date::fromYmd(2026, 3, 9), Amount::fromCents(-1000)), 0);
    EXPECT_EQ(memory.imported(*Date::fromYmd(2026, 3, 5), Amount::fromCents(700)), 0);
}

// The journal holds every imported row's day and amount: it is made as the table is (the umask
// decides who may read it), and a link in its place is not written through.
TEST_F(ImportJournal, IsMadeUnderTheUmaskAndNotWrittenThroughALink) {
    // With umask 077 the new journal ends up 0600. The umask is restored right after, so later
    // tests create files under the usual one.
    const mode_t previous = ::umask(077);
    off_t start = 0;
    ASSERT_EQ(beginJournalBlock(file_, {row("A1", 5, -1000)}, 0, start), 0);
    ::umask(previous);
    struct stat status {};
    ASSERT_EQ(::stat(file_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    const std::string target = (folder_ / "altro").string();
    std::ofstream(target) << "intatto";
    fs::remove(file_);
    // The journal's name is now a link to another file.
    fs::create_symlink(target, file_);
    // Both opening and closing refuse with EACCES, and the link's target keeps its bytes.
    EXPECT_EQ(beginJournalBlock(file_, {row("A1", 5, -1000)}, 0, start), EACCES);
    EXPECT_EQ(closeJournalBlock(file_), EACCES);
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "intatto");
}

}  // namespace
}  // namespace zup::statements
