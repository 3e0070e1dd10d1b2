/*
 * Runs IMPORTA on a fixture account that has one debit and one credit category. ScriptedReview and
 * ScriptedProgress answer for the user, and port_ answers the file dialog and any questions. The
 * review sees the ImportPlan and the balance before import. The progress object sees each stage
 * and can stop the work. Each test snapshots the account's DBF and CFG bytes to prove a cancelled,
 * refused or stopped import writes nothing, and counts records for what a confirmed one adds.
 */
#include "statements/import_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "accounts/account_settings_io.h"
#include "accounts/account_values.h"
#include "movements/account_fixture.h"
#include "statements/column_mapping.h"
#include "statements/statement_import.h"

namespace zup::statements {
namespace {

// ZUP_STATEMENT_FIXTURES is the fixture folder, given to the build as a macro.
std::string fixture(const char* name) {
    return std::string(ZUP_STATEMENT_FIXTURES) + "/" + name;
}

// Reads the whole file in binary. A missing file yields an empty string.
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
    // Counts the call. With no roles it gives up, and otherwise it maps the grid from its likely
    // header row.
    std::optional<ColumnMapping> mapColumns(const CellGrid& grid) override {
        ++mapped;
        if (roles_.empty()) return std::nullopt;
        return mappingOf(grid, likelyHeaderRow(grid), roles_);
    }
    // Records the balance shown, unchecks each listed row by its plan index, then answers with
    // accept_.
    bool confirm(ImportPlan& plan, support::Amount balanceBefore) override {
        ++asked;
        balance = balanceBefore;
        for (const std::size_t row : leaveOut_)
            plan.choose(row, false);
        return accept_;
    }
    // Counted so tests can tell whether the column and review questions were reached.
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
    // An empty stopAt_ never matches a non-empty stage text, so such a progress never stops the
    // work.
    explicit ScriptedProgress(std::string stopAt = {}) : stopAt_(std::move(stopAt)) {}
    void stage(const std::string& text, std::size_t) override { stages.push_back(text); }
    // Returns false from the first step of the stage named stopAt_, and
    // StoppedWhileReadingOrWritingWritesNothing shows IMPORTA then writes nothing.
    bool reached(std::size_t) override { return stages.empty() || stages.back() != stopAt_; }
    void finish() override { ++finished; }
    std::vector<std::string> stages;
    int finished = 0;

  private:
    std::string stopAt_;
};

class ImportCommand : public testing::AccountFixture {
  protected:
    // One category for debits and one for credits exist before the account is opened.
    ImportCommand() {
        makeCategories({{"Altre uscite", 0, "DARE"}, {"Altre entrate", 0, "AVERE"}});
        openAccount();
    }
    // The two files' bytes joined, compared whole to prove nothing changed.
    std::string files() { return bytesOf(base_ + ".DBF") + bytesOf(base_ + ".CFG"); }
    // A camt.053 of one payment, of the account `iban`, in `currency`.
    std::string camt(const char* iban, const char* currency) {
        // Overwrites the same estratto.xml on every call, with one booked debit of 12.50 carrying
        // reference R1.
        const std::string file = (root_ / "estratto.xml").string();
        std::ofstream(file) << "<?xml version=\"1.0\"?><Document><BkToCstmrStmt><Stmt>"
                               "<Acct><Id><IBAN>"
                            << iban << "</IBAN></Id></Acct><Ntry><Amt Ccy=\"" << currency
                            << "\">12.50</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts>BOOK</Sts>"
                               "<BookgDt><Dt>2026-01-20</Dt></BookgDt><AcctSvcrRef>R1"
                               "</AcctSvcrRef><AddtlNtryInf>POS</AddtlNtryInf></Ntry>"
                               "</Stmt></BkToCstmrStmt></Document>";
        return file;
    }
    // ASSERT_TRUE inside a helper ends only the helper, so the test keeps running if the write
    // fails.
    void setIban(const char* iban) {
        accounts::AccountValues values(accounts::readAccountSettings(base_));
        values.setIban(iban);
        ASSERT_TRUE(accounts::writeAccountSettings(base_, values.settings()));
    }
    ScriptedProgress progress_;
};

TEST_F(ImportCommand, WritesOnlyTheRowsLeftChosen) {
    port_.answerFile(fixture("unicredit.csv"));
    // Row 0 is unchecked, so of the three rows the account ends with two, and record 1 holds
    // 1250.50. A new account's balance before import is zero.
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

// Cancelling the review, a file that cannot be read and a cancelled file dialog each return false.
// The account files stay byte-identical, and an unreadable file never reaches the review.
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

// Giving up on the columns ends the import before the review. Once roles are given, three rows are
// written and the mapping is kept. The third run reads through the kept mapping without asking for
// columns, and returns false because every row is already in the account.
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

// A cancelled review keeps no mapping either, since the files are unchanged. Only the written
// import leaves one in accountMappings.
TEST_F(ImportCommand, ColumnsAreKeptOnlyWhenTheImportIsWritten) {
    const std::string before = files();
    const std::vector<ColumnRole> roles = {ColumnRole::Description, ColumnRole::Booking,
                                           ColumnRole::ValueDate, ColumnRole::AmountReversed};
    // Set, then the review cancelled: the account is as it was, and asks for them again.
    port_.answerFile(fixture("carta_ignota.csv"));
    ScriptedReview cancels(false, {}, roles);
    EXPECT_FALSE(IMPORTA(account(), base_, cancels, progress_));
    EXPECT_EQ(cancels.mapped, 1);
    EXPECT_EQ(files(), before);

    port_.answerFile(fixture("carta_ignota.csv"));
    ScriptedReview writes(true, {}, roles);
    EXPECT_TRUE(IMPORTA(account(), base_, writes, progress_));
    EXPECT_EQ(writes.mapped, 1);
    EXPECT_EQ(accountMappings(base_).size(), 1u);
}

// A statement of another IBAN raises the question first, and declining it skips the review. The
// account's own IBAN matches even written in groups with spaces, so no question is asked. That
// import returns false only because its one row is already in.
TEST_F(ImportCommand, AStatementOfAnotherAccountIsReviewedOnlyWhenTheUserSaysSo) {
    setIban("IT60X0542811101000000123456");
    const std::string before = files();
    const std::string question =
        "L'estratto conto è del conto IT02L1234512345123456789012, non di questo conto "
        "(IT60X0542811101000000123456).\r\nLo importo comunque?";
    port_.answerFile(camt("IT02L1234512345123456789012", "EUR")).answer(false, question);
    ScriptedReview declined(true);
    EXPECT_FALSE(IMPORTA(account(), base_, declined, progress_));
    EXPECT_EQ(declined.asked, 0);
    EXPECT_EQ(files(), before);

    port_.answerFile(camt("IT02L1234512345123456789012", "EUR")).answer(true, question);
    ScriptedReview accepted(true);
    EXPECT_TRUE(IMPORTA(account(), base_, accepted, progress_));
    EXPECT_EQ(accepted.asked, 1);
    EXPECT_EQ(account().lastRec(), 1u);

    // The account's own statement asks nothing.
    port_.answerFile(camt("IT60 X054 2811 1010 0000 0123 456", "EUR"));
    ScriptedReview own(true);
    EXPECT_FALSE(IMPORTA(account(), base_, own, progress_));  // the row is imported already
    EXPECT_EQ(own.asked, 1);
}

// A first import from a euro file makes EUR the account's currency. A USD statement is then
// refused before the review.
TEST_F(ImportCommand, AStatementInAnotherCurrencyThanTheAccountsIsRefused) {
    port_.answerFile(fixture("unicredit.csv"));
    ScriptedReview euro(true);
    ASSERT_TRUE(IMPORTA(account(), base_, euro, progress_));
    const std::string before = files();
    port_.answerFile(camt("", "USD"));
    ScriptedReview dollars(true);
    EXPECT_FALSE(IMPORTA(account(), base_, dollars, progress_));
    EXPECT_EQ(dollars.asked, 0);
    EXPECT_EQ(port_.messages().back(),
              "L'estratto conto è in USD, ma il conto ha importato estratti in EUR.");
    EXPECT_EQ(files(), before);
}

// Stopped while reading, the review is never asked. Stopped while writing, it was asked once.
// Neither shows a message, and neither remembers rows, since a later full import still writes all
// three.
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
