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

class ImportCommand : public testing::AccountFixture {
  protected:
    ImportCommand() {
        makeCategories({{"Altre uscite", 0, "DARE"}, {"Altre entrate", 0, "AVERE"}});
        openAccount();
    }
    std::string files() { return bytesOf(base_ + ".DBF") + bytesOf(base_ + ".CFG"); }
};

TEST_F(ImportCommand, WritesOnlyTheRowsLeftChosen) {
    port_.answerFile(fixture("unicredit.csv"));
    ScriptedReview review(true, {0});  // the rent is left out
    EXPECT_TRUE(IMPORTA(account(), base_, review));
    EXPECT_EQ(review.asked, 1);
    EXPECT_EQ(review.balance, support::Amount());
    ASSERT_EQ(account().lastRec(), 2u);
    EXPECT_EQ(account().recordAt(1).amount("IMPORTO"), support::Amount::fromCents(125050));
    EXPECT_EQ(port_.waitTexts(), (std::vector<std::string>{kReadingMessage, kWritingMessage}));
}

TEST_F(ImportCommand, CancelledReviewOrRefusedFileWritesNothing) {
    const std::string before = files();
    port_.answerFile(fixture("unicredit.csv"));
    ScriptedReview cancel(false);
    EXPECT_FALSE(IMPORTA(account(), base_, cancel));
    EXPECT_EQ(files(), before);

    port_.answerFile(fixture("missing.csv"));
    ScriptedReview unused(true);
    EXPECT_FALSE(IMPORTA(account(), base_, unused));
    EXPECT_EQ(unused.asked, 0);
    EXPECT_EQ(port_.messages().back(),
              "Impossibile leggere il file " + fixture("missing.csv") + ".");
    EXPECT_EQ(files(), before);

    port_.answerFile(std::nullopt);  // the file dialog cancelled
    EXPECT_FALSE(IMPORTA(account(), base_, unused));
    EXPECT_EQ(files(), before);
}

TEST_F(ImportCommand, UnknownColumnsAreSetOnceThenTheAccountKnowsThem) {
    const std::string before = files();
    port_.answerFile(fixture("carta_ignota.csv"));
    ScriptedReview givesUp(true);
    EXPECT_FALSE(IMPORTA(account(), base_, givesUp));
    EXPECT_EQ(givesUp.mapped, 1);
    EXPECT_EQ(givesUp.asked, 0);
    EXPECT_EQ(files(), before);

    const std::vector<ColumnRole> roles = {ColumnRole::Description, ColumnRole::Booking,
                                           ColumnRole::ValueDate, ColumnRole::AmountReversed};
    port_.answerFile(fixture("carta_ignota.csv"));
    ScriptedReview maps(true, {}, roles);
    EXPECT_TRUE(IMPORTA(account(), base_, maps));
    EXPECT_EQ(maps.mapped, 1);
    ASSERT_EQ(account().lastRec(), 3u);
    EXPECT_EQ(account().recordAt(1).amount("IMPORTO"), support::Amount::fromCents(-1250));

    // The same layout again: read by the kept mapping, every row already imported.
    port_.answerFile(fixture("carta_ignota.csv"));
    ScriptedReview again(true, {}, roles);
    EXPECT_FALSE(IMPORTA(account(), base_, again));
    EXPECT_EQ(again.mapped, 0);
    EXPECT_EQ(again.asked, 1);
    EXPECT_EQ(account().lastRec(), 3u);
}

}  // namespace
}  // namespace zup::statements
