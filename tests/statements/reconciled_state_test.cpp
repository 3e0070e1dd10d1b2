/*
 * Tests the stored reconciled state of an account and what it guards. The reconciled date and
 * balance are written to their own settings section. A question is asked before a movement inside
 * the reconciled days is changed, added or deleted. After a real import, reconcileAccount matches
 * the statement against the account. The fixture opens an account with two categories and adds
 * committed movements, and changes go through the movement form by a script the fixture's port
 * plays. Answers queued on the port are used by the questions in order. A test that clears the
 * port and then finds no messages proves that nothing was asked.
 */
#include "statements/reconciled_state.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "accounts/account_settings.h"
#include "accounts/base_path.h"
#include "movements/account_fixture.h"
#include "movements/movement_entry.h"
#include "movements/movement_form.h"
#include "statements/account_reconciliation.h"
#include "statements/import_journal.h"
#include "statements/statement_file.h"
#include "statements/statement_import.h"
#include "support/ini_file.h"
#include "support/numeric.h"

namespace zup::statements {
namespace {

using testing::FormScript;

// Reads an amount from a dot-decimal text such as "-5.00"; every text passed here is one it can
// read.
Amount euros(const char* text) {
    return *Amount::fromText(text);
}

class ReconciledAccount : public testing::AccountFixture {
  protected:
    ReconciledAccount() {
        makeCategories({{"Altre uscite", 0, "DARE"}, {"Altre entrate", 0, "AVERE"}});
        openAccount();
    }

    // Appends, commits and unlocks one movement under Altre uscite, with its value date equal to
    // its booking date. Records are numbered 1, 2 and so on, in the order they are added.
    void add(Date date, const char* amount) {
        account().appendBlank();
        account().setDate("DATA", date);
        account().setAmount("IMPORTO", euros(amount));
        account().setDate("VALUTA", date);
        account().setText("CAUSALE", "Altre uscite");
        account().commit();
        account().unlock();
    }

    // Reads the account's settings file, sets CFG_0006 to the amount and saves every CFG_* key
    // back. SAVEINI returning 0 is taken as success.
    void setCarriedBalance(Amount carried) {
        const std::string file = accounts::settingsFile(base_);
        accounts::AccountSettings settings = accounts::RESTOREINI(file);
        settings.set("CFG_0006", support::Numeric(carried));
        ASSERT_EQ(accounts::SAVEINI("CFG_*", file, settings), 0);
    }

    // Changes the amount of the movement in record `recno` through the movement form.
    bool changeAmount(std::uint32_t recno, const char* date = nullptr) {
        // Positions on the record, types 42 in the amount field (and a new date, if one is given)
        // and presses 201. MOVIMENTO then runs with false as its second argument, and its result
        // tells whether the change was saved; the checks below expect -42.00 after a saved change.
        account().goTo(recno);
        FormScript script;
        if (date) script.type(movements::kDateField, date);
        port_.playForm(script.type(movements::kAmountField, "42").press(201));
        return movements::MOVIMENTO(account(), false, base_, nullptr);
    }
    Amount amountOf(std::uint32_t recno) { return account().recordAt(recno).amount("IMPORTO"); }
};

TEST_F(ReconciledAccount, StoredInItsOwnSectionAndReadBack) {
    // No state is stored until storeReconciledTo is called.
    EXPECT_FALSE(accountReconciledTo(base_));
    ASSERT_TRUE(storeReconciledTo(base_, {day(2026, 1, 7), euros("2991.88")}));
    // The second store replaces the first, so only 31/01/2026 and -12.50 remain.
    ASSERT_TRUE(storeReconciledTo(base_, {day(2026, 1, 31), euros("-12.50")}));
    EXPECT_EQ(accountReconciledTo(base_), (ReconciledTo{day(2026, 1, 31), euros("-12.50")}));
    const auto settings = support::readIniFile(accounts::settingsFile(base_));
    // The section holds exactly Data as yyyymmdd and Saldo with a dot and two decimals, beside the
    // account's own Vars section.
    EXPECT_EQ(settings->entries(kReconciledSection),
              (std::vector<std::pair<std::string, std::string>>{{"Data", "20260131"},
                                                                {"Saldo", "-12.50"}}));
    // The account's own settings are still there and readable.
    EXPECT_TRUE(settings->get("Vars", "CFG_0001"));
}

TEST_F(ReconciledAccount, ChangesWithinTheReconciledDaysAskFirst) {
    // Reconciled up to 15/11/2024: movement 1, of 10/11, falls inside, and movement 2, of 20/11,
    // falls after.
    add(day(2024, 11, 10), "-5.00");
    add(day(2024, 11, 20), "-6.00");
    ASSERT_TRUE(storeReconciledTo(base_, {day(2024, 11, 15), euros("100.00")}));
    const std::string question =
        "Il movimento rientra nel periodo già riconciliato con l'estratto conto (fino al "
        "15/11/2024, saldo 100,00).\r\nConfermi la modifica?";

    // A no leaves the amount as it was and makes MOVIMENTO return false; a yes then saves -42.00.
    port_.answer(false, question);
    EXPECT_FALSE(changeAmount(1));
    EXPECT_EQ(amountOf(1), euros("-5.00"));
    port_.answer(true, question);
    EXPECT_TRUE(changeAmount(1));
    EXPECT_EQ(amountOf(1), euros("-42.00"));

    // Moved into the reconciled days, it asks too; after them, it does not.
    port_.answer(false, question);
    // Movement 2 lies after the reconciled day, but the typed date 14/11 lies inside it, so the
    // date typed on the form brings the question.
    EXPECT_FALSE(changeAmount(2, "14/11/2024"));
    EXPECT_EQ(amountOf(2), euros("-6.00"));
    // Nothing is queued here: the unchanged date of 20/11 asks nothing, and the change goes
    // through with no message recorded.
    port_.clear();
    EXPECT_TRUE(changeAmount(2));
    EXPECT_EQ(amountOf(2), euros("-42.00"));
    EXPECT_TRUE(port_.messages().empty());
}

// A movement added to the reconciled days changes them as much as one changed there.
TEST_F(ReconciledAccount, AMovementAddedWithinTheReconciledDaysAsksFirst) {
    ASSERT_TRUE(storeReconciledTo(base_, {day(2024, 11, 15), euros("100.00")}));
    const std::string question =
        "Il movimento rientra nel periodo già riconciliato con l'estratto conto (fino al "
        "15/11/2024, saldo 100,00).\r\nConfermi l'inserimento?";
    const struct {
        const char* date;
        std::optional<bool> answer;  // nothing: not asked
        std::uint32_t records;       // in the table after it
    } cases[] = {{"15/11/2024", false, 0}, {"01/11/2024", true, 1}, {"16/11/2024", {}, 2}};
    for (const auto& c : cases) {
        port_.clear();
        if (c.answer) port_.answer(*c.answer, question);
        port_.playForm(FormScript()
                           .type(movements::kDateField, c.date)
                           .choose(movements::kCategoryField, "Altre uscite")
                           .type(movements::kAmountField, "42")
                           .press(201));
        // value_or(true): where no question is asked, the insertion is expected to succeed.
        EXPECT_EQ(movements::MOVIMENTO(account(), true, base_, nullptr), c.answer.value_or(true))
            << c.date;
        EXPECT_EQ(account().lastRec(), c.records) << c.date;
        if (!c.answer) {
            EXPECT_TRUE(port_.messages().empty()) << c.date;
        }
    }
}

TEST_F(ReconciledAccount, DeletionWithinTheReconciledDaysAsks) {
    ASSERT_TRUE(storeReconciledTo(base_, {day(2024, 11, 15), euros("100.00")}));
    port_.answer(false,
                 "Il movimento rientra nel periodo già riconciliato con l'estratto conto (fino al "
                 "15/11/2024, saldo 100,00).\r\nConfermi la cancellazione?");
    // Only one answer is queued, so the day itself asks and is refused, while the next day and an
    // empty Date pass without a question.
    EXPECT_FALSE(mayAlterReconciled(base_, day(2024, 11, 15), {}, "la cancellazione"));
    EXPECT_TRUE(mayAlterReconciled(base_, day(2024, 11, 16), {}, "la cancellazione"));
    EXPECT_TRUE(mayAlterReconciled(base_, Date(), {}, "la cancellazione"));
}

TEST_F(ReconciledAccount, AnImportedStatementAgreesWithTheBooks) {
    const Statement statement =
        readStatementFile(std::string(ZUP_STATEMENT_FIXTURES) + "/intesa.csv");
    auto plan = planImport(account(), base_, statement);
    ASSERT_TRUE(plan);
    ASSERT_TRUE(writeImport(account(), base_, *plan));
    setCarriedBalance(euros("1500.00"));
    // After the statement's last day: neither in its period nor in the balance at its end.
    add(day(2026, 1, 20), "-70.00");

    auto reconciliation = reconcileAccount(account(), base_, statement);
    ASSERT_TRUE(reconciliation);
    EXPECT_EQ(reconciliation->matched().size(), 5u);
    for (const MatchedRow& m : reconciliation->matched())
        EXPECT_EQ(m.basis, MatchBasis::Imported) << m.row.description;
    EXPECT_EQ(reconciliation->bookBalance(), euros("2991.88"));
    EXPECT_TRUE(reconciliation->agrees());

    // A movement of the period deleted: the bank's row is on the statement only.
    account().goTo(1);
    account().setDeleted(true);
    account().commit();
    account().unlock();
    reconciliation = reconcileAccount(account(), base_, statement);
    ASSERT_TRUE(reconciliation);
    ASSERT_EQ(reconciliation->statementOnly().size(), 1u);
    EXPECT_EQ(reconciliation->statementOnly()[0].amount, euros("-8.12"));
    EXPECT_EQ(reconciliation->difference(), euros("-8.12"));
    EXPECT_FALSE(reconciliation->agrees());
}

// An import the process died in leaves its rows in a pending block of the journal: they match
// their movements by the memory only when the table has them, else as movements typed by hand.
TEST_F(ReconciledAccount, RowsOfAnImportLeftPendingMatchByMemoryOnlyWhenWritten) {
    const Statement statement =
        readStatementFile(std::string(ZUP_STATEMENT_FIXTURES) + "/intesa.csv");
    auto plan = planImport(account(), base_, statement);
    ASSERT_TRUE(plan);
    ASSERT_TRUE(writeImport(account(), base_, *plan));
    const std::string file = importJournalFile(base_);
    std::string closed;
    {
        // Reads the journal as the finished import left it: a header with RIGHE=5;PRESENTI=0 and a
        // closing FATTO line.
        std::ifstream in(file, std::ios::binary);
        closed.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_TRUE(closed.starts_with("IMPORTAZIONE;RIGHE=5;PRESENTI=0\n") &&
                closed.ends_with("FATTO\n"))
        << closed;
    const struct {
        const char* before;  // the live movements of their days and amounts before the import
        bool byMemory;
    } cases[] = {{"0", true}, {"5", false}};
    for (const auto& c : cases) {
        // closed.size() - 6 drops the trailing "FATTO\n", six characters, leaving the block open.
        std::string pending = closed.substr(0, closed.size() - 6);
        // Replaces the first line, up to but not including its newline, with a header carrying the
        // case's PRESENTI.
        pending.replace(0, pending.find('\n'),
                        std::string("IMPORTAZIONE;RIGHE=5;PRESENTI=") + c.before);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << pending;
        const auto reconciliation = reconcileAccount(account(), base_, statement);
        ASSERT_TRUE(reconciliation) << c.before;
        // With PRESENTI=0 the five movements now in the table are more than were present before,
        // so the rows match by memory. With PRESENTI=5 they are not, and the same movements match
        // as typed by hand.
        EXPECT_EQ(reconciliation->matched().size(), 5u) << c.before;
        for (const MatchedRow& m : reconciliation->matched())
            EXPECT_EQ(m.basis == MatchBasis::Imported, c.byMemory)
                << c.before << ": " << m.row.description;
    }
}

}  // namespace
}  // namespace zup::statements
