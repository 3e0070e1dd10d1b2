#include "statements/import_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "movements/account_fixture.h"

namespace zup::statements {
namespace {

std::string fixture(const char* name) {
    return std::string(ZUP_STATEMENT_FIXTURES) + "/" + name;
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Plays the user at the review: leaves out the rows asked, then confirms or cancels; says what
// the columns of an unknown file hold when given roles, else gives up.
class ScriptedReview : public ImportReview {
  public:
    ScriptedReview(bool accept, std::vector<std::size_t> leaveOut = {},
                   std::vector<ColumnRole> roles = {})
        : accept_(accept), leaveOut_(std::move(leaveOut)), roles_(std::move(roles)) {}
    std::optional<ColumnMapping> mapColumns(const CellGrid& grid) override {
        ++mapped;
        if (roles_.empty()) return std::nullopt;
        return mappingOf(grid, likelyHeaderRow(grid), roles_);
    }
    bool confirm(ImportPlan& plan, support::Amount balanceBefore) override {
        ++asked;
        balance = balanceBefore;
        for (const std::size_t row : leaveOut_)
            plan.choose(row, false);
        return accept_;
    }
    int asked = 0, mapped = 0;
    support::Amount balance{};

  private:
    bool accept_;
    std::vector<std::size_t> leaveOut_;
    std::vector<ColumnRole> roles_;
};

// Plays the user at the progress window: records the stages and stops the work at the first
// step of the stage asked, if any.
class ScriptedProgress : public ImportProgress {
  public:
    explicit ScriptedProgress(std::string stopAt = {}) : stopAt_(std::move(stopAt)) {}
    void stage(const std::string& text, std::size_t) override { stages.push_back(text); }
    bool reached(std::size_t) override { return stages.empty() || stages.back() != stopAt_; }
    void finish() override { ++finished; }
    std::vector<std::string> stages;
    int finished = 0;

  private:
    std::string stopAt_;
};

class ImportCommand : public testing::AccountFixture {
  protected:
    ImportCommand() {
        makeCategories({{"Altre uscite", 0, "DARE"}, {"Altre entrate", 0, "AVERE"}});
        openAccount();
    }
    std::string files() { return bytesOf(base_ + ".DBF") + bytesOf(base_ + ".CFG"); }
    ScriptedProgress progress_;
};

TEST_F(ImportCommand, WritesOnlyTheRowsLeftChosen) {
    port_.answerFile(fixture("unicredit.csv"));
    ScriptedReview review(true, {0});  // the rent is left out
    EXPECT_TRUE(IMPORTA(account(), base_, review, progress_));
    EXPECT_EQ(review.asked, 1);
    EXPECT_EQ(review.balance, support::Amount());
    ASSERT_EQ(account().lastRec(), 2u);
    EXPECT_EQ(account().recordAt(1).amount("IMPORTO"), support::Amount::fromCents(125050));
    EXPECT_EQ(progress_.stages,
              (std::vector<std::string>{kReadingMessage, kCheckingMessage, kWritingMessage}));
    EXPECT_EQ(progress_.finished, 2);
}

TEST_F(ImportCommand, CancelledReviewOrRefusedFileWritesNothing) {
    const std::string before = files();
    port_.answerFile(fixture("unicredit.csv"));
    ScriptedReview cancel(false);
    EXPECT_FALSE(IMPORTA(account(), base_, cancel, progress_));
    EXPECT_EQ(files(), before);

    port_.answerFile(fixture("missing.csv"));
    ScriptedReview unused(true);
    EXPECT_FALSE(IMPORTA(account(), base_, unused, progress_));
    EXPECT_EQ(unused.asked, 0);
    EXPECT_EQ(port_.messages().back(),
              "Impossibile leggere il file " + fixture("missing.csv") + ".");
    EXPECT_EQ(files(), before);

    port_.answerFile(std::nullopt);  // the file dialog cancelled
    EXPECT_FALSE(IMPORTA(account(), base_, unused, progress_));
    EXPECT_EQ(files(), before);
}

TEST_F(ImportCommand, UnknownColumnsAreSetOnceThenTheAccountKnowsThem) {
    const std::string before = files();
    port_.answerFile(fixture("carta_ignota.csv"));
    ScriptedReview givesUp(true);
    EXPECT_FALSE(IMPORTA(account(), base_, givesUp, progress_));
    EXPECT_EQ(givesUp.mapped, 1);
    EXPECT_EQ(givesUp.asked, 0);
    EXPECT_EQ(files(), before);

    const std::vector<ColumnRole> roles = {ColumnRole::Description, ColumnRole::Booking,
                                           ColumnRole::ValueDate, ColumnRole::AmountReversed};
    port_.answerFile(fixture("carta_ignota.csv"));
    ScriptedReview maps(true, {}, roles);
    EXPECT_TRUE(IMPORTA(account(), base_, maps, progress_));
    EXPECT_EQ(maps.mapped, 1);
    ASSERT_EQ(account().lastRec(), 3u);
    EXPECT_EQ(account().recordAt(1).amount("IMPORTO"), support::Amount::fromCents(-1250));

    // The same layout again: read by the kept mapping, every row already imported.
    port_.answerFile(fixture("carta_ignota.csv"));
    ScriptedReview again(true, {}, roles);
    EXPECT_FALSE(IMPORTA(account(), base_, again, progress_));
    EXPECT_EQ(again.mapped, 0);
    EXPECT_EQ(again.asked, 1);
    EXPECT_EQ(account().lastRec(), 3u);
}

TEST_F(ImportCommand, StoppedWhileReadingOrWritingWritesNothing) {
    const std::string before = files();
    for (const char* stage : {kReadingMessage, kWritingMessage}) {
        port_.answerFile(fixture("unicredit.csv"));
        ScriptedProgress stops(stage);
        ScriptedReview review(true);
        EXPECT_FALSE(IMPORTA(account(), base_, review, stops)) << stage;
        EXPECT_EQ(review.asked, stage == kWritingMessage ? 1 : 0) << stage;
        EXPECT_EQ(stops.stages.back(), stage);
        EXPECT_EQ(files(), before) << stage;
        EXPECT_TRUE(port_.messages().empty()) << port_.messages().front();
    }
    // Nothing was remembered either: the next import writes every row.
    port_.answerFile(fixture("unicredit.csv"));
    ScriptedReview review(true);
    EXPECT_TRUE(IMPORTA(account(), base_, review, progress_));
    EXPECT_EQ(account().lastRec(), 3u);
}

}  // namespace
}  // namespace zup::statements
