/*
 * Tests of ImportPlan, which turns a Statement's rows into planned rows. Each planned row has a
 * key, a status, a reason, a category, a value date and a chosen flag, worked out from the
 * categories, the category rules, an ImportMemory of rows already imported and the account's
 * movements. Remembered keys claim their movements first; the remaining rows are matched against
 * the movements left by amount, date and cheque, one movement for each row. Helpers rebuild the
 * memory and movements an import would leave, so a second plan can be checked against the first.
 * The last tests cover the note and the cheque number read from a description.
 */
#include "statements/import_plan.h"

#include <gtest/gtest.h>

#include "statements/movement_text.h"

namespace zup::statements {
namespace {

using support::Amount;
using support::Date;

Date day(int y, int m, int d) {
    return *Date::fromYmd(y, m, d);
}

// Names and sides are padded with blanks, and the plan gives the names trimmed, as "Utenze". The
// middle figure is the business days a value date moves: 3 for deposited cheques.
std::vector<movements::Category> categories() {
    return {{"Prelievo bancomat        ", 0, "DARE "}, {"Assegno bancario versato ", 3, "AVERE"},
            {"Assegno emesso           ", 0, "DARE "}, {"Altre uscite             ", 0, "DARE "},
            {"Altre entrate            ", 0, "AVERE"}, {"Utenze                   ", 0, "DARE "}};
}

// An empty value date means the bank gave none, so the category's count sets it.
StatementRow booked(Date booking, long long cents, std::string description, Date valueDate = {}) {
    StatementRow row;
    row.booking = booking;
    row.valueDate = valueDate;
    row.amount = Amount::fromCents(cents);
    row.description = std::move(description);
    return row;
}

// The value date defaults to the movement's date; `cheque` is the number a movement was typed
// with.
AccountMovement movement(Date date, long long cents, Date valueDate = {}, std::string cheque = {}) {
    return {date, Amount::fromCents(cents), valueDate.isEmpty() ? date : valueDate,
            std::move(cheque)};
}

// A statement of two identical payments on one day and one other row.
Statement twoIdenticalPayments() {
    Statement statement;
    statement.rows = {booked(day(2026, 1, 7), -5000, "PRELIEVO", day(2026, 1, 7)),
                      booked(day(2026, 1, 7), -5000, "PRELIEVO", day(2026, 1, 7)),
                      booked(day(2026, 1, 8), 10000, "BONIFICO", day(2026, 1, 8))};
    return statement;
}

std::vector<RowStatus> statuses(const ImportPlan& plan) {
    std::vector<RowStatus> all;
    for (const PlannedRow& row : plan.rows())
        all.push_back(row.status);
    return all;
}

// The memory after the rows of `plan` that it would write.
ImportMemory rememberChosen(const ImportPlan& plan, ImportMemory memory = {}) {
    for (const PlannedRow& row : plan.rows())
        if (row.chosen) memory.remember(row.key, row.date, row.amount);
    return memory;
}

TEST(ImportPlan, IdenticalPaymentsOfADayAreTwoMovementsAndReImportAddsNothing) {
    const ImportPlan first(twoIdenticalPayments(), categories(), {}, {}, {});
    EXPECT_EQ(statuses(first), std::vector<RowStatus>(3, RowStatus::New));
    // Identical rows still get different keys, so both are imported rather than one being taken
    // for a copy.
    EXPECT_NE(first.rows()[0].key, first.rows()[1].key);

    // The account now holds those three, all imported: nothing is new, nothing a duplicate.
    const ImportMemory memory = rememberChosen(first);
    const AccountMovements account = {movement(day(2026, 1, 7), -5000),
                                      movement(day(2026, 1, 7), -5000),
                                      movement(day(2026, 1, 8), 10000)};
    // Every key is found in memory, so every row is already imported and none is chosen.
    const ImportPlan again(twoIdenticalPayments(), categories(), {}, memory, account);
    EXPECT_EQ(statuses(again), std::vector<RowStatus>(3, RowStatus::AlreadyImported));
    EXPECT_EQ(again.chosenCount(), 0u);
}

TEST(ImportPlan, ARowImportedBeforeShowsTheCategoryItWasWrittenWith) {
    const ImportPlan first(twoIdenticalPayments(), categories(), {}, {}, {});
    AccountMovements account = {movement(day(2026, 1, 7), -5000), movement(day(2026, 1, 7), -5000),
                                movement(day(2026, 1, 8), 10000)};
    account[2].category = "Stipendio";  // changed in the review, or since
    const ImportPlan again(twoIdenticalPayments(), categories(), {}, rememberChosen(first),
                           account);
    EXPECT_EQ(again.rows()[2].status, RowStatus::AlreadyImported);
    // An already imported row shows the category of its movement, not the one planned.
    EXPECT_EQ(again.rows()[2].category, "Stipendio");
    EXPECT_EQ(again.rows()[0].category, first.rows()[0].category);  // none known: as planned
}

TEST(ImportPlan, OverlappingExportAddsOnlyTheSecondOfTwoIdenticalPayments) {
    Statement earlier;
    earlier.rows = {booked(day(2026, 1, 7), -5000, "PRELIEVO", day(2026, 1, 7))};
    const ImportMemory memory = rememberChosen(ImportPlan(earlier, categories(), {}, {}, {}));
    const AccountMovements account = {movement(day(2026, 1, 7), -5000)};
    // The first withdrawal gets the key of the earlier export's single row and is already
    // imported. The second is new, because the one movement of -50,00 is claimed by the remembered
    // row.
    const ImportPlan later(twoIdenticalPayments(), categories(), {}, memory, account);
    EXPECT_EQ(statuses(later),
              (std::vector<RowStatus>{RowStatus::AlreadyImported, RowStatus::New, RowStatus::New}));
    EXPECT_EQ(later.chosenCount(), 2u);
}

TEST(ImportPlan, BankReferenceIsTheKeyWhenThereIsOne) {
    Statement statement;
    statement.rows = {booked(day(2026, 1, 7), -5000, "A"), booked(day(2026, 1, 9), -7000, "B"),
                      booked(day(2026, 1, 7), -5000, "A")};
    statement.rows[0].reference = "FIT1";
    statement.rows[1].reference = "FIT2";
    statement.rows[2].reference = "FIT1";  // the same entry given twice
    // The third row repeats FIT1 and is discarded as the same entry.
    const ImportPlan plan(statement, categories(), {}, {}, {});
    EXPECT_EQ(statuses(plan),
              (std::vector<RowStatus>{RowStatus::New, RowStatus::New, RowStatus::Discarded}));
    // A later export with another description for the same entry is still the same entry.
    statement.rows[1].description = "B, corretto";
    // With a reference, the key ignores the description, so the changed row still matches the
    // memory.
    const ImportPlan later(statement, categories(), {}, rememberChosen(plan), {});
    EXPECT_EQ(later.rows()[1].status, RowStatus::AlreadyImported);
}

TEST(ImportPlan, MovementTypedByHandWithinFourDaysIsAProbableDuplicate) {
    Statement statement;
    statement.rows = {booked(day(2026, 1, 10), -5000, "PRELIEVO"),
                      booked(day(2026, 1, 10), -5000, "PRELIEVO"),
                      booked(day(2026, 1, 20), -5000, "PRELIEVO")};
    // One typed by hand four days before; the one another import wrote is five days from each.
    ImportMemory memory;
    // Remembered under a key no row has, so the movement of the 15th counts as written by an
    // import.
    memory.remember("OTHER", day(2026, 1, 15), Amount::fromCents(-5000));
    const AccountMovements account = {movement(day(2026, 1, 6), -5000),
                                      movement(day(2026, 1, 15), -5000),
                                      movement(day(2026, 1, 25), -5001)};
    ImportPlan plan(statement, categories(), {}, memory, account);
    // The hand-typed movement stands for one row only.
    EXPECT_EQ(statuses(plan), (std::vector<RowStatus>{RowStatus::ProbableDuplicate, RowStatus::New,
                                                      RowStatus::New}));
    // The -50,00 of the 6th is four days before the 10th and not remembered, so it counts as typed
    // by hand. The second row of the 10th finds it taken, the 15th is written by an import and
    // five days from each row, and the 25th is 50,01.
    EXPECT_EQ(plan.rows()[0].reason, "stesso importo inserito a mano il 06/01/2026");
    EXPECT_FALSE(plan.rows()[0].chosen);
    // Probable duplicates stay unticked until chooseDuplicates ticks them: 1 duplicate + 2 new =
    // 3.
    plan.chooseDuplicates();
    EXPECT_EQ(plan.chosenCount(), 3u);
}

// The account after `plan` was written: its rows remembered, their movements in the table.
struct Imported {
    ImportMemory memory;
    AccountMovements movements;
};
// Each chosen row becomes a movement with its own date, amount, value date and cheque, as writing
// it would.
Imported written(const ImportPlan& plan) {
    Imported account{rememberChosen(plan), {}};
    for (const PlannedRow& row : plan.rows())
        if (row.chosen)
            account.movements.push_back({row.date, row.amount, row.valueDate, row.cheque});
    return account;
}

// Two withdrawals of the 7th share a value date, and the salary is valued three days before it is
// booked.
Statement intesaOfJanuary() {
    Statement statement;
    statement.layout = "Intesa Sanpaolo";
    statement.rows = {booked(day(2026, 1, 5), 185000, "ACCREDITO STIPENDIO ACME", day(2026, 1, 2)),
                      booked(day(2026, 1, 7), -5000, "PRELIEVO BANCOMAT", day(2026, 1, 7)),
                      booked(day(2026, 1, 7), -5000, "PRELIEVO BANCOMAT", day(2026, 1, 7)),
                      booked(day(2026, 1, 9), -812, "PAGAMENTO POS", day(2026, 1, 9))};
    return statement;
}

TEST(ImportPlan, RowsAnotherFormatOfTheSameDaysAlreadyBroughtAreProbableDuplicates) {
    const Imported account = written(ImportPlan(intesaOfJanuary(), categories(), {}, {}, {}));
    // The OFX of the same days: other descriptions, the bank's own references.
    Statement ofx;
    ofx.layout = "OFX";
    // References make keys unlike the Intesa ones, so nothing matches by key and matching falls to
    // amounts and days.
    ofx.rows = {booked(day(2026, 1, 5), 185000, "STIPENDIO", day(2026, 1, 2)),
                booked(day(2026, 1, 7), -5000, "ATM", day(2026, 1, 7)),
                // A withdrawal of the next day, which the bank values on another day than the
                // second one of the 7th: not that one.
                booked(day(2026, 1, 8), -5000, "ATM", day(2026, 1, 10)),
                booked(day(2026, 1, 12), -2000, "BONIFICO", day(2026, 1, 12))};
    for (std::size_t i = 0; i < ofx.rows.size(); ++i)
        ofx.rows[i].reference = "FIT" + std::to_string(i);
    // The salary and one withdrawal of the 7th match written movements of the same day, amount and
    // value date. The withdrawal booked on the 8th is valued on the 10th, not the 7th of the
    // second movement, so it is new.
    const ImportPlan plan(ofx, categories(), {}, account.memory, account.movements);
    EXPECT_EQ(statuses(plan),
              (std::vector<RowStatus>{RowStatus::ProbableDuplicate, RowStatus::ProbableDuplicate,
                                      RowStatus::New, RowStatus::New}));
    // "registrato" names a movement written by an import, where a hand-typed one reads "inserito a
    // mano".
    EXPECT_EQ(plan.rows()[0].reason, "stesso importo registrato il 05/01/2026");
    // Only the two new rows are chosen.
    EXPECT_EQ(plan.chosenCount(), 2u);
}

TEST(ImportPlan, RowsImportedBeforeTakeTheirOwnMovementsNotTheNewRowsOnes) {
    const Imported account = written(ImportPlan(intesaOfJanuary(), categories(), {}, {}, {}));
    // The same export a week later: a third withdrawal of the 7th, and one of the 10th.
    Statement later = intesaOfJanuary();
    // A third withdrawal of the 7th, and a POS payment of the same amount as the one of the 9th.
    later.rows.push_back(booked(day(2026, 1, 7), -5000, "PRELIEVO BANCOMAT", day(2026, 1, 7)));
    later.rows.push_back(booked(day(2026, 1, 10), -812, "PAGAMENTO POS", day(2026, 1, 10)));
    // The remembered rows claim the four written movements, so the two added rows have nothing
    // left to match and are new.
    const ImportPlan plan(later, categories(), {}, account.memory, account.movements);
    EXPECT_EQ(statuses(plan),
              (std::vector<RowStatus>{RowStatus::AlreadyImported, RowStatus::AlreadyImported,
                                      RowStatus::AlreadyImported, RowStatus::AlreadyImported,
                                      RowStatus::New, RowStatus::New}));
}

TEST(ImportPlan, AChequeIsAnIssuedChequeAndOneAlreadyInTheBooksIsNotProposedAgain) {
    const std::vector<CategoryRule> rules = {
        {CategoryRule::Match::Contains, CategoryRule::Sign::Out, "affitto", "Utenze"}};
    Statement statement;
    statement.rows = {booked(day(2026, 3, 20), -10000, "CHECK"),
                      booked(day(2026, 3, 20), -25000, "ASSEGNO N. 0012345"),
                      booked(day(2026, 3, 20), -7500, "CHECK"),
                      booked(day(2026, 3, 20), 30000, "VERSAMENTO ASSEGNO N. 55555"),
                      booked(day(2026, 3, 20), -50000, "ASSEGNO N. 4410000014 AFFITTO")};
    // Explicit cheque numbers; rows without one take it from the description.
    statement.rows[0].cheque = "0001000";
    statement.rows[2].cheque = "1002";
    // Cheque 1000 typed by hand months before the bank cashed it; another cheque of 75,00 the
    // day before.
    const AccountMovements account = {movement(day(2026, 1, 2), -10000, {}, "1000"),
                                      movement(day(2026, 3, 19), -7500, {}, "1001")};
    // Row 0's 0001000 matches hand-typed cheque 1000 although they are months apart. Row 2's 1002
    // does not match cheque 1001 of the day before, despite the equal amount.
    const ImportPlan plan(statement, categories(), rules, {}, account);
    const struct {
        RowStatus status;
        const char* cheque;
        const char* category;
    } expected[] = {
        {RowStatus::ProbableDuplicate, "0001000", "Assegno emesso"},
        {RowStatus::New, "0012345", "Assegno emesso"},
        {RowStatus::New, "1002", "Assegno emesso"},
        {RowStatus::New, "55555", "Altre entrate"},
        {RowStatus::New, "4410000014", "Utenze"},
    };
    ASSERT_EQ(plan.rows().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(plan.rows()[i].status, expected[i].status) << i;
        EXPECT_EQ(plan.rows()[i].cheque, expected[i].cheque) << i;
        // Money out with a cheque takes "Assegno emesso", while the deposit stays "Altre entrate".
        // A matching rule, "affitto" on row 4, wins over the cheque.
        EXPECT_EQ(plan.rows()[i].category, expected[i].category) << i;
    }
    // The reason names the cheque and the day it was typed.
    EXPECT_EQ(plan.rows()[0].reason, "assegno n. 1000 già registrato il 02/01/2026");
}

TEST(ImportPlan, TheStatementsCurrencyIsEuroUnlessTheFileNamesAnother) {
    Statement statement = twoIdenticalPayments();
    EXPECT_EQ(ImportPlan(statement, categories(), {}, {}, {}).currency(), "EUR");
    EXPECT_TRUE(ImportPlan(statement, categories(), {}, {}, {}).inEuro());
    // Lower case is raised to "USD"; with no currency the plan takes euro.
    statement.currency = "usd";
    const ImportPlan dollars(statement, categories(), {}, {}, {});
    EXPECT_EQ(dollars.currency(), "USD");
    EXPECT_FALSE(dollars.inEuro());
}

TEST(ImportPlan, EveryRowNotImportedSaysWhyAndTheUnreadOnesMakeItPartial) {
    const struct {
        RowKind kind;
        const char* problem;
        const char* currency;
        const char* reason;
        bool unread;
    } cases[] = {
        {RowKind::Pending, "", "", "non contabilizzato", false},
        {RowKind::Balance, "", "", "saldo", false},
        {RowKind::Total, "", "", "totale", false},
        {RowKind::ZeroAmount, "", "", "importo zero", false},
        {RowKind::OtherCurrency, "", "USD", "in altra valuta (USD)", true},
        {RowKind::Unreadable, "importo non leggibile: \"x\"", "", "importo non leggibile: \"x\"",
         true},
        {RowKind::Unreadable, "data contabile non leggibile: \"31/02/26\"", "",
         "data contabile non leggibile: \"31/02/26\"", true},
    };
    Statement statement;
    for (const auto& c : cases) {
        StatementRow& row = statement.rows.emplace_back();
        row.kind = c.kind;
        row.problem = c.problem;
        row.currency = c.currency;
    }
    // This figure is discarded as beyond the account's limits and counts as unread.
    statement.rows.push_back(booked(day(2026, 1, 10), 1000000000, "TROPPO"));
    statement.rows.push_back(booked(day(2026, 1, 10), 1000, "UNA"));
    statement.rows.back().reference = "R1";
    // A copy of the R1 row, so the last row repeats its reference.
    statement.rows.push_back(statement.rows.back());
    ImportPlan plan(statement, categories(), {}, {}, {});
    ASSERT_EQ(plan.rows().size(), std::size(cases) + 3);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(plan.rows()[i].status, RowStatus::Discarded) << i;
        EXPECT_EQ(plan.rows()[i].reason, cases[i].reason) << i;
        EXPECT_EQ(plan.rows()[i].unread, cases[i].unread) << i;
    }
    // A figure the account cannot hold is a movement lost; an entry given twice is not.
    const PlannedRow& tooBig = plan.rows()[std::size(cases)];
    EXPECT_EQ(tooBig.reason, "importo oltre i limiti del conto");
    EXPECT_TRUE(tooBig.unread);
    EXPECT_EQ(plan.rows().back().reason, "ripetuto nel file con lo stesso riferimento");
    EXPECT_FALSE(plan.rows().back().unread);
    // Four unread: the other currency, the two unreadable rows and the figure too big.
    EXPECT_EQ(plan.unreadCount(), 4u);
    // Ticking a discarded row is ignored: only "UNA" stays chosen.
    plan.choose(0, true);
    EXPECT_EQ(plan.chosenCount(), 1u);
}

TEST(ImportPlan, CategoryFromRulesElseTheOtherCategoryOfTheSign) {
    const std::vector<CategoryRule> rules = {
        {CategoryRule::Match::Contains, CategoryRule::Sign::Out, "enel", "Utenze"},
        {CategoryRule::Match::Equals, CategoryRule::Sign::Any, "versamento assegno",
         "Assegno bancario versato"},
        {CategoryRule::Match::Contains, CategoryRule::Sign::Any, "x", "Causale sparita"}};
    Statement statement;
    statement.rows = {booked(day(2026, 1, 9), -4520, "BOLLETTA ENEL ENERGIA"),
                      booked(day(2026, 1, 9), 4520, "RIMBORSO ENEL"),  // money in: no rule
                      booked(day(2026, 1, 9), 30000, "Versamento Assegno"),
                      booked(day(2026, 1, 9), -100, "X")};
    ImportPlan plan(statement, categories(), rules, {}, {});
    std::vector<std::string> chosen;
    for (const PlannedRow& row : plan.rows())
        chosen.push_back(row.category);
    // Equals matches whatever the case. The rule for "x" names a category not in the list, so that
    // row falls back to "Altre uscite".
    EXPECT_EQ(chosen, (std::vector<std::string>{"Utenze", "Altre entrate",
                                                "Assegno bancario versato", "Altre uscite"}));
    // Without a value date of the bank's, the category's offset gives it (Fri + 3 business
    // days, Saturday counting); changing the category moves it.
    EXPECT_EQ(plan.rows()[2].valueDate, day(2026, 1, 13));
    plan.setCategory(2, "Altre entrate");
    // "Altre entrate" moves by 0 days, so the value date is the booking day again.
    EXPECT_EQ(plan.rows()[2].valueDate, day(2026, 1, 9));
}

TEST(ImportPlan, BanksValueDateStandsWhateverTheCategory) {
    Statement statement;
    statement.rows = {booked(day(2026, 1, 9), 30000, "VERSAMENTO", day(2026, 1, 8))};
    ImportPlan plan(statement, categories(), {}, {}, {});
    plan.setCategory(0, "Assegno bancario versato");
    // The bank's 8th stands over the category's three days.
    EXPECT_EQ(plan.rows()[0].valueDate, day(2026, 1, 8));
}

TEST(ImportPlan, WithoutAnOtherCategoryTheFirstOfTheDirection) {
    const std::vector<movements::Category> few = {{"Prelievo", 0, "DARE"},
                                                  {"Stipendio", 0, "AVERE"}};
    Statement statement;
    statement.rows = {booked(day(2026, 1, 9), 100, "A"), booked(day(2026, 1, 9), -100, "B")};
    const ImportPlan plan(statement, few, {}, {}, {});
    // With no "Altre" category, the first AVERE and the first DARE in list order are taken.
    EXPECT_EQ(plan.rows()[0].category, "Stipendio");
    EXPECT_EQ(plan.rows()[1].category, "Prelievo");
}

TEST(ImportPlan, TotalsOfTheChosenRows) {
    ImportPlan plan(twoIdenticalPayments(), categories(), {}, {}, {});
    // Two withdrawals of 50,00 out, and a transfer of 100,00 in.
    EXPECT_EQ(plan.chosenIn(), Amount::fromCents(10000));
    EXPECT_EQ(plan.chosenOut(), Amount::fromCents(10000));
    plan.choose(0, false);
    EXPECT_EQ(plan.chosenOut(), Amount::fromCents(5000));
    // 100,00 in minus the remaining 50,00 out.
    EXPECT_EQ(plan.balanceChange(), Amount::fromCents(5000));
    // With "Saldo valuta" the balance takes only the value dates reached.
    plan.countReachedOnly(day(2026, 1, 7));
    EXPECT_EQ(plan.balanceChange(), Amount::fromCents(-5000));
}

TEST(MovementText, NoteIsCutTo40CharactersOfTheCodePage) {
    // The cut at 40 characters falls just after "DEL ", and the trailing blank is dropped.
    EXPECT_EQ(movementNote("PAGAMENTO POS CAFFÈ ROMA CARTA 1234 DEL 31/12/2025 ORE 10:20"),
              "PAGAMENTO POS CAFFÈ ROMA CARTA 1234 DEL");
    // Characters outside the code page become '?': È and € are kept, while Ł and each ideogram are
    // not.
    EXPECT_EQ(movementNote("Łukasz Nowak €"), "?ukasz Nowak €");
    EXPECT_EQ(movementNote("日本"), "??");
}

TEST(MovementText, ChequeNumberWhenTheDescriptionCarriesOne) {
    const std::pair<const char*, const char*> cases[] = {
        {"ASSEGNO N. 0012345678", "0012345678"},
        {"PAGAMENTO ASS.NR 12345", "12345"},
        {"Versamento assegno n.7654321", "7654321"},
        {"CHQ 1234", "1234"},
        {"ASSICURAZIONE 123456", ""},
        {"ASSEGNO 12", ""},  // too short for a cheque number
        {"PAGAMENTO POS", ""},
    };
    // Full words, abbreviations and CHQ all introduce a number. A number after another word, or
    // one of two digits, gives none.
    for (const auto& [description, cheque] : cases)
        EXPECT_EQ(chequeNumber(description), cheque) << description;
}

}  // namespace
}  // namespace zup::statements
