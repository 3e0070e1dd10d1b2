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

std::vector<movements::Category> categories() {
    return {{"Prelievo bancomat        ", 0, "DARE "},
            {"Assegno bancario versato ", 3, "AVERE"},
            {"Altre uscite             ", 0, "DARE "},
            {"Altre entrate            ", 0, "AVERE"},
            {"Utenze                   ", 0, "DARE "}};
}

StatementRow booked(Date booking, long long cents, std::string description, Date valueDate = {}) {
    StatementRow row;
    row.booking = booking;
    row.valueDate = valueDate;
    row.amount = Amount::fromCents(cents);
    row.description = std::move(description);
    return row;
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
    EXPECT_NE(first.rows()[0].key, first.rows()[1].key);

    // The account now holds those three, all imported: nothing is new, nothing a duplicate.
    const ImportMemory memory = rememberChosen(first);
    const MovementsByDay account = {{{day(2026, 1, 7), Amount::fromCents(-5000)}, 2},
                                    {{day(2026, 1, 8), Amount::fromCents(10000)}, 1}};
    const ImportPlan again(twoIdenticalPayments(), categories(), {}, memory, account);
    EXPECT_EQ(statuses(again), std::vector<RowStatus>(3, RowStatus::AlreadyImported));
    EXPECT_EQ(again.chosenCount(), 0u);
}

TEST(ImportPlan, OverlappingExportAddsOnlyTheSecondOfTwoIdenticalPayments) {
    Statement earlier;
    earlier.rows = {booked(day(2026, 1, 7), -5000, "PRELIEVO", day(2026, 1, 7))};
    const ImportMemory memory = rememberChosen(ImportPlan(earlier, categories(), {}, {}, {}));
    const MovementsByDay account = {{{day(2026, 1, 7), Amount::fromCents(-5000)}, 1}};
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
    const ImportPlan plan(statement, categories(), {}, {}, {});
    EXPECT_EQ(statuses(plan),
              (std::vector<RowStatus>{RowStatus::New, RowStatus::New, RowStatus::Discarded}));
    // A later export with another description for the same entry is still the same entry.
    statement.rows[1].description = "B, corretto";
    const ImportPlan later(statement, categories(), {}, rememberChosen(plan), {});
    EXPECT_EQ(later.rows()[1].status, RowStatus::AlreadyImported);
}

TEST(ImportPlan, MovementTypedByHandWithinFourDaysIsAProbableDuplicate) {
    Statement statement;
    statement.rows = {booked(day(2026, 1, 10), -5000, "PRELIEVO"),
                      booked(day(2026, 1, 10), -5000, "PRELIEVO"),
                      booked(day(2026, 1, 20), -5000, "PRELIEVO")};
    // One typed by hand four days before; one of the same day came from an import.
    ImportMemory memory;
    memory.remember("OTHER", day(2026, 1, 15), Amount::fromCents(-5000));
    const MovementsByDay account = {{{day(2026, 1, 6), Amount::fromCents(-5000)}, 1},
                                    {{day(2026, 1, 15), Amount::fromCents(-5000)}, 1},
                                    {{day(2026, 1, 25), Amount::fromCents(-5001)}, 1}};
    ImportPlan plan(statement, categories(), {}, memory, account);
    // The hand-typed movement stands for one row only; the imported one for none.
    EXPECT_EQ(statuses(plan), (std::vector<RowStatus>{RowStatus::ProbableDuplicate, RowStatus::New,
                                                      RowStatus::New}));
    EXPECT_EQ(plan.rows()[0].reason, "stesso importo inserito a mano il 06/01/2026");
    EXPECT_FALSE(plan.rows()[0].chosen);
    plan.chooseDuplicates();
    EXPECT_EQ(plan.chosenCount(), 3u);
}

TEST(ImportPlan, PendingBalanceAndUnreadableRowsAreDiscardedWithTheirReason) {
    Statement statement;
    statement.rows.resize(3);
    statement.rows[0].kind = RowKind::Pending;
    statement.rows[1].kind = RowKind::Balance;
    statement.rows[2].kind = RowKind::Unreadable;
    statement.rows[2].problem = "importo non leggibile: \"x\"";
    statement.rows.push_back(booked(day(2026, 1, 10), 1000000000, "TROPPO"));
    ImportPlan plan(statement, categories(), {}, {}, {});
    std::vector<std::string> reasons;
    for (const PlannedRow& row : plan.rows()) {
        EXPECT_EQ(row.status, RowStatus::Discarded);
        reasons.push_back(row.reason);
    }
    EXPECT_EQ(reasons, (std::vector<std::string>{"non contabilizzato", "saldo",
                                                 "importo non leggibile: \"x\"",
                                                 "importo oltre i limiti del conto"}));
    plan.choose(0, true);
    EXPECT_EQ(plan.chosenCount(), 0u);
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
    EXPECT_EQ(chosen, (std::vector<std::string>{"Utenze", "Altre entrate",
                                                "Assegno bancario versato", "Altre uscite"}));
    // Without a value date of the bank's, the category's offset gives it (Fri + 3 business
    // days, Saturday counting); changing the category moves it.
    EXPECT_EQ(plan.rows()[2].valueDate, day(2026, 1, 13));
    plan.setCategory(2, "Altre entrate");
    EXPECT_EQ(plan.rows()[2].valueDate, day(2026, 1, 9));
}

TEST(ImportPlan, BanksValueDateStandsWhateverTheCategory) {
    Statement statement;
    statement.rows = {booked(day(2026, 1, 9), 30000, "VERSAMENTO", day(2026, 1, 8))};
    ImportPlan plan(statement, categories(), {}, {}, {});
    plan.setCategory(0, "Assegno bancario versato");
    EXPECT_EQ(plan.rows()[0].valueDate, day(2026, 1, 8));
}

TEST(ImportPlan, WithoutAnOtherCategoryTheFirstOfTheDirection) {
    const std::vector<movements::Category> few = {{"Prelievo", 0, "DARE"},
                                                  {"Stipendio", 0, "AVERE"}};
    Statement statement;
    statement.rows = {booked(day(2026, 1, 9), 100, "A"), booked(day(2026, 1, 9), -100, "B")};
    const ImportPlan plan(statement, few, {}, {}, {});
    EXPECT_EQ(plan.rows()[0].category, "Stipendio");
    EXPECT_EQ(plan.rows()[1].category, "Prelievo");
}

TEST(ImportPlan, TotalsOfTheChosenRows) {
    ImportPlan plan(twoIdenticalPayments(), categories(), {}, {}, {});
    EXPECT_EQ(plan.chosenIn(), Amount::fromCents(10000));
    EXPECT_EQ(plan.chosenOut(), Amount::fromCents(10000));
    plan.choose(0, false);
    EXPECT_EQ(plan.chosenOut(), Amount::fromCents(5000));
    EXPECT_EQ(plan.balanceChange(), Amount::fromCents(5000));
    // With "Saldo valuta" the balance takes only the value dates reached.
    plan.countReachedOnly(day(2026, 1, 7));
    EXPECT_EQ(plan.balanceChange(), Amount::fromCents(-5000));
}

TEST(MovementText, NoteIsCutTo40CharactersOfTheCodePage) {
    EXPECT_EQ(movementNote("PAGAMENTO POS CAFFÈ ROMA CARTA 1234 DEL 31/12/2025 ORE 10:20"),
              "PAGAMENTO POS CAFFÈ ROMA CARTA 1234 DEL");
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
    for (const auto& [description, cheque] : cases)
        EXPECT_EQ(chequeNumber(description), cheque) << description;
}

}  // namespace
}  // namespace zup::statements
