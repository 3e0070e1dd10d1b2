#include "statements/reconcile_command.h"

#include <gtest/gtest.h>

#include <fstream>

#include "movements/account_fixture.h"
#include "statements/reconciled_state.h"

namespace zup::statements {
namespace {

// Plays the user at the reconciliation: at each showing, types a balance if told to, records
// what is shown and makes the next choice.
class ScriptedReconcile : public ReconcileReview {
  public:
    struct Step {
        std::optional<Amount> typed;
        Choice choice;
    };
    explicit ScriptedReconcile(std::vector<Step> steps) : steps_(std::move(steps)) {}

    Choice show(Reconciliation& reconciliation) override {
        const Step step = steps_.at(shown.size());
        if (step.typed) reconciliation.typeBankBalance(step.typed);
        shown.push_back(reconciliation.bankBalance());
        return step.choice;
    }
    std::vector<std::optional<Amount>> shown;

  private:
    std::vector<Step> steps_;
};

class NoImport : public ImportReview {
  public:
    bool confirm(ImportPlan&, Amount) override { return false; }
    std::optional<ColumnMapping> mapColumns(const CellGrid&) override {
        ++mapped;
        return std::nullopt;
    }
    int mapped = 0;
};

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
        account().appendBlank();
        account().setDate("DATA", day(2024, 3, 5));
        account().setAmount("IMPORTO", Amount::fromCents(-4000));
        account().setDate("VALUTA", day(2024, 3, 5));
        account().commit();
        account().unlock();
        statement_ = (root_ / "estratto.csv").string();
        std::ofstream(statement_) << "Data Registrazione;Data valuta;Descrizione;Importo (EUR)\n"
                                     "05.03.2024;05.03.2024;BONIFICO A ROSSI;-40,00\n";
    }
    std::string statement_;
    NoImport noImport_;
    NoProgress progress_;
};

TEST_F(ReconcileCommand, ConfirmingNeedsTheBankBalanceAndAsksWhenItDiffers) {
    using Choice = ReconcileReview::Choice;
    const Amount typed = Amount::fromCents(-3000);
    ScriptedReconcile review({{std::nullopt, Choice::Confirm},
                              {typed, Choice::Confirm},
                              {std::nullopt, Choice::Confirm}});
    port_.answerFile(statement_);
    port_.answer(false,
                 "Il saldo della banca e quello del conto differiscono di 10,00.\r\n"
                 "Confermi comunque la riconciliazione?");
    port_.answer(true);
    EXPECT_TRUE(RICONCILIA(account(), base_, review, noImport_, progress_));
    // Told what is missing, then asked twice; what was typed stays for the next showing.
    EXPECT_EQ(review.shown, (std::vector<std::optional<Amount>>{std::nullopt, typed, typed}));
    EXPECT_EQ(port_.messages().front(),
              "Indicare il saldo finale della banca:\r\nl'estratto conto non lo riporta.");
    EXPECT_EQ(accountReconciledTo(base_), (ReconciledTo{day(2024, 3, 5), typed}));
}

TEST_F(ReconcileCommand, ClosingStoresNothing) {
    ScriptedReconcile review({{Amount::fromCents(-4000), ReconcileReview::Choice::Close}});
    port_.answerFile(statement_);
    EXPECT_FALSE(RICONCILIA(account(), base_, review, noImport_, progress_));
    EXPECT_FALSE(accountReconciledTo(base_));
}

TEST_F(ReconcileCommand, AFileOfNoKnownLayoutAsksForItsColumnsAsTheImportDoes) {
    ScriptedReconcile review({});
    std::ofstream(statement_) << "Giorno;Cosa;Quanto\n05.03.2024;BONIFICO A ROSSI;-40,00\n";
    port_.answerFile(statement_);
    EXPECT_FALSE(RICONCILIA(account(), base_, review, noImport_, progress_));
    EXPECT_EQ(noImport_.mapped, 1);
    EXPECT_TRUE(review.shown.empty());
    EXPECT_TRUE(port_.messages().empty());
}

}  // namespace
}  // namespace zup::statements
