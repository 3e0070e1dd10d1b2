/*
 * Runs the RICONCILIA command end to end against an account holding one committed -40,00 movement
 * of 5 March 2024, and a semicolon-separated statement file with the same row. A scripted review
 * plays the reconciliation dialog, and a stub import review declines every plan and column
 * mapping. The fixture's port supplies the file to open and answers the yes/no questions in the
 * order they are queued. The tests show that confirming needs a bank balance and asks when it
 * differs, that closing stores nothing, that an unknown layout goes through column mapping, and
 * that a statement of another IBAN is compared only on a yes.
 */
#include "statements/reconcile_command.h"

#include <gtest/gtest.h>

#include <fstream>

#include "accounts/account_settings_io.h"
#include "accounts/account_values.h"
#include "movements/account_fixture.h"
#include "statements/reconciled_state.h"

namespace zup::statements {
namespace {

// Plays the user at the reconciliation: at each step, types a balance if told to, records
// what is shown and makes the next choice. A confirmation not agreed to leaves the user at the
// same showing, as the dialog stays open.
class ScriptedReconcile : public ReconcileReview {
  public:
    // One scripted turn: the balance to type, if any, then the choice made. Steps are used in
    // order, and each step is used once, whether or not its confirmation is agreed.
    struct Step {
        std::optional<Amount> typed;
        Choice choice;
    };
    explicit ScriptedReconcile(std::vector<Step> steps) : steps_(std::move(steps)) {}

    // Each call counts one showing, then takes steps until it gets a choice other than Confirm, or
    // a Confirm that reconciliationAgreed accepts. A refused Confirm moves to the next step within
    // the same showing. steps_.at throws when the script runs out, so a test with too few steps
    // fails instead of looping.
    Choice show(Reconciliation& reconciliation) override {
        ++showings;
        for (;;) {
            // The count of balances recorded so far picks the step, so the script carries on
            // correctly across later showings too.
            const Step step = steps_.at(shown.size());
            if (step.typed) reconciliation.typeBankBalance(step.typed);
            shown.push_back(reconciliation.bankBalance());
            if (step.choice != Choice::Confirm || reconciliationAgreed(reconciliation))
                return step.choice;
        }
    }
    // Counted per call to show, not per step: a refused confirmation adds to shown but not here.
    int showings = 0;
    std::vector<std::optional<Amount>> shown;

  private:
    std::vector<Step> steps_;
};

// Counts the mapping requests, so a test can see that a file of unknown layout reached that step;
// returning nullopt ends the command there.
class NoImport : public ImportReview {
  public:
    bool confirm(ImportPlan&, Amount) override { return false; }
    std::optional<ColumnMapping> mapColumns(const CellGrid&) override {
        ++mapped;
        return std::nullopt;
    }
    int mapped = 0;
};

// Ignores the stages and lets every step continue by returning true from reached.
class NoProgress : public ImportProgress {
  public:
    void stage(const std::string&, std::size_t) override {}
    bool reached(std::size_t) override { return true; }
    void finish() override {}
};

class ReconcileCommand : public testing::AccountFixture {
  protected:
    ReconcileCommand() {
        makeCategories({{"Altre uscite", 0, "DARE"}, {"Altre entrate", 0, "AVERE"}});
        openAccount();
        // The movement is committed and unlocked before any test runs, so the table holds exactly
        // this one movement.
        account().appendBlank();
        account().setDate("DATA", day(2024, 3, 5));
        account().setAmount("IMPORTO", Amount::fromCents(-4000));
        account().setDate("VALUTA", day(2024, 3, 5));
        account().commit();
        account().unlock();
        statement_ = (root_ / "estratto.csv").string();
        // The file states no closing balance, so the reconciliation starts without a bank balance.
        std::ofstream(statement_) << "Data Registrazione;Data valuta;Descrizione;Importo (EUR)\n"
                                     "05.03.2024;05.03.2024;BONIFICO A ROSSI;-40,00\n";
    }
    std::string statement_;
    NoImport noImport_;
    NoProgress progress_;
};

// The script confirms with nothing typed and is told the balance is missing. It then types -30,00
// and confirms; the books stand at -40,00, so the difference is 10,00, and the answer is no. It
// confirms again, and the answer is yes.
TEST_F(ReconcileCommand, ConfirmingNeedsTheBankBalanceAndAsksWhenItDiffers) {
    using Choice = ReconcileReview::Choice;
    const Amount typed = Amount::fromCents(-3000);
    ScriptedReconcile review({{std::nullopt, Choice::Confirm},
                              {typed, Choice::Confirm},
                              {std::nullopt, Choice::Confirm}});
    port_.answerFile(statement_);
    // The first queued answer is tied to the exact question text; the one after it is not.
    port_.answer(false,
                 "Il saldo della banca e quello del conto differiscono di 10,00.\r\n"
                 "Confermi comunque la riconciliazione?");
    port_.answer(true);
    EXPECT_TRUE(RICONCILIA(account(), base_, review, noImport_, progress_));
    // Told what is missing, then asked twice, all on the one showing.
    EXPECT_EQ(review.shown, (std::vector<std::optional<Amount>>{std::nullopt, typed, typed}));
    EXPECT_EQ(review.showings, 1);
    EXPECT_EQ(port_.messages().front(),
              "Indicare il saldo finale della banca:\r\nl'estratto conto non lo riporta.");
    // The stored state takes the statement's last day and the typed balance, not the books'
    // balance.
    EXPECT_EQ(accountReconciledTo(base_), (ReconciledTo{day(2024, 3, 5), typed}));
}

TEST_F(ReconcileCommand, ClosingStoresNothing) {
    // The typed -40,00 equals the books, yet Close still returns false and stores no state.
    ScriptedReconcile review({{Amount::fromCents(-4000), ReconcileReview::Choice::Close}});
    port_.answerFile(statement_);
    EXPECT_FALSE(RICONCILIA(account(), base_, review, noImport_, progress_));
    EXPECT_FALSE(accountReconciledTo(base_));
}

TEST_F(ReconcileCommand, AFileOfNoKnownLayoutAsksForItsColumnsAsTheImportDoes) {
    // An empty script: any call to show would throw from at(), so the test also proves the dialog
    // is never reached.
    ScriptedReconcile review({});
    std::ofstream(statement_) << "Giorno;Cosa;Quanto\n05.03.2024;BONIFICO A ROSSI;-40,00\n";
    port_.answerFile(statement_);
    EXPECT_FALSE(RICONCILIA(account(), base_, review, noImport_, progress_));
    // The one mapping request returns nothing, which ends the command before any message or
    // showing.
    EXPECT_EQ(noImport_.mapped, 1);
    EXPECT_TRUE(review.shown.empty());
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(ReconcileCommand, AStatementOfAnotherAccountIsCheckedOnlyWhenTheUserSaysSo) {
    // Gives the account an IBAN through its settings, to be compared with the one the statement
    // names.
    accounts::AccountValues values(accounts::readAccountSettings(base_));
    values.setIban("IT60X0542811101000000123456");
    ASSERT_TRUE(accounts::writeAccountSettings(base_, values.settings()));
    // A camt-style XML statement whose account IBAN differs from the one just set.
    std::ofstream(statement_) << "<?xml version=\"1.0\"?><Document><BkToCstmrStmt><Stmt><Acct><Id>"
                                 "<IBAN>IT02L1234512345123456789012</IBAN></Id></Acct><Ntry>"
                                 "<Amt Ccy=\"EUR\">40.00</Amt><CdtDbtInd>DBIT</CdtDbtInd>"
                                 "<Sts>BOOK</Sts><BookgDt><Dt>2024-03-05</Dt></BookgDt>"
                                 "<AddtlNtryInf>BONIFICO</AddtlNtryInf></Ntry></Stmt>"
                                 "</BkToCstmrStmt></Document>";
    const std::string question =
        "L'estratto conto è del conto IT02L1234512345123456789012, non di questo conto "
        "(IT60X0542811101000000123456).\r\nLo confronto comunque con questo conto?";
    ScriptedReconcile declined({});
    port_.answerFile(statement_).answer(false, question);
    // A no to the question ends the command before any showing.
    EXPECT_FALSE(RICONCILIA(account(), base_, declined, noImport_, progress_));
    EXPECT_TRUE(declined.shown.empty());

    // A yes leads to one showing, and the Close there still returns false.
    ScriptedReconcile accepted({{std::nullopt, ReconcileReview::Choice::Close}});
    port_.answerFile(statement_).answer(true, question);
    EXPECT_FALSE(RICONCILIA(account(), base_, accepted, noImport_, progress_));
    EXPECT_EQ(accepted.shown.size(), 1u);
}

}  // namespace
}  // namespace zup::statements
