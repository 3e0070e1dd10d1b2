#include "statements/statement_import.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "accounts/account_files.h"
#include "accounts/account_settings_io.h"
#include "accounts/account_values.h"
#include "accounts/base_path.h"
#include "movements/account_fixture.h"
#include "statements/statement_file.h"
#include "support/ini_file.h"
#include "support/storage/faulty_file_layer.h"
#include "support/storage/storage_fixture.h"
#include "support/text.h"
#include "support/text_codec.h"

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

class StatementImport : public testing::AccountFixture {
  protected:
    StatementImport() {
        makeCategories({{"Prelievo bancomat", 0, "DARE"},
                        {"Altre uscite", 0, "DARE"},
                        {"Altre entrate", 0, "AVERE"}});
        openAccount();
    }

    // The movements in record order as "elenco" lines.
    std::vector<std::string> movements() {
        std::vector<std::string> lines;
        for (std::uint32_t r = 1; r <= account().lastRec(); ++r) {
            const support::RecordView m = account().recordAt(r);
            const auto text = [&](const char* f) {
                return support::cp1252ToUtf8(support::trimRight(m.text(f)));
            };
            lines.push_back(m.date("DATA").toText() + " " + m.amount("IMPORTO").toPlainText() +
                            " " + m.date("VALUTA").toText() + " " + text("CAUSALE") + " [" +
                            text("ASSEGNO") + "] " + text("NOTE"));
        }
        return lines;
    }
};

TEST_F(StatementImport, WritesTheNewRowsOnceAndRemembersThem) {
    const Statement statement = readStatementFile(fixture("intesa.csv"));
    const std::string varsBefore =
        *support::readIniFile(accounts::settingsFile(base_))->get("Vars", "CFG_0001");
    auto plan = planImport(account(), base_, statement);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->chosenCount(), 5u);
    ASSERT_TRUE(writeImport(account(), base_, *plan));
    EXPECT_EQ(movements(),
              (std::vector<std::string>{
                  "02/01/2026 -8.12 02/01/2026 Altre uscite [] "
                  "PAGAMENTO POS CAFFÈ ROMA CARTA 1234 DEL",
                  "05/01/2026 1850.00 02/01/2026 Altre entrate [] "
                  "ACCREDITO STIPENDIO GENNAIO ACME SRL",
                  "07/01/2026 -250.00 07/01/2026 Altre uscite [0012345678] ASSEGNO N. 0012345678",
                  "07/01/2026 -50.00 07/01/2026 Altre uscite [] PRELIEVO BANCOMAT",
                  "07/01/2026 -50.00 07/01/2026 Altre uscite [] PRELIEVO BANCOMAT"}));
    const auto settings = support::readIniFile(accounts::settingsFile(base_));
    EXPECT_EQ(settings->get("Vars", "CFG_0001"), varsBefore);
    // The five rows and the currency of the statement.
    EXPECT_EQ(settings->entries(kImportSection).size(), 6u);

    // The same file again: nothing new, nothing taken for a movement typed by hand.
    auto again = planImport(account(), base_, statement);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->chosenCount(), 0u);
    for (const PlannedRow& row : again->rows())
        EXPECT_NE(row.status, RowStatus::ProbableDuplicate) << row.row.description;
    const std::string table = bytesOf(base_ + ".DBF");
    ASSERT_TRUE(writeImport(account(), base_, *again));
    EXPECT_EQ(bytesOf(base_ + ".DBF"), table);
}

// The process killed at any write of the table during an import, the import memory's writes
// around it coming before and after: importing the file again adds exactly the rows the table
// lacks, and offers none as a probable duplicate of its own movement.
TEST_F(StatementImport, AKillAtAnyWriteOfAnImportNeitherLosesNorDoublesARow) {
    const Statement statement = readStatementFile(fixture("intesa.csv"));
    support::CLOSEALL();
    const std::string settingsFile = accounts::settingsFile(base_);
    const std::string table = bytesOf(base_ + ".DBF"), settings = bytesOf(settingsFile);
    int points = 0, committedUnconfirmed = 0;
    for (long killAt = 1;; ++killAt) {
        storage_testing::writeBytes(base_ + ".DBF", table);
        storage_testing::writeBytes(settingsFile, settings);
        storage_testing::Child child([&] {
            storage_testing::FaultyFileLayer layer(killAt, storage_testing::killNow);
            support::WorkArea* area = accounts::openAccountTable(base_);
            const auto plan = area ? planImport(*area, base_, statement) : std::nullopt;
            if (!plan || !writeImport(*area, base_, *plan)) ::_exit(1);
        });
        const int status = child.wait();
        const std::string when = "killed at " + std::to_string(killAt);
        ASSERT_TRUE(status == 0 || status == 128 + SIGKILL) << when << ": " << status;
        support::WorkArea* area = accounts::openAccountTable(base_);
        ASSERT_TRUE(area) << when;
        const std::uint32_t written = area->lastRec();
        EXPECT_TRUE(written == 0 || written == 5) << when << ": " << written;
        const auto again = planImport(*area, base_, statement);
        ASSERT_TRUE(again) << when;
        EXPECT_EQ(again->chosenCount(), 5u - written) << when;
        for (const PlannedRow& row : again->rows())
            EXPECT_NE(row.status, RowStatus::ProbableDuplicate) << when << ": " << row.note;
        support::CLOSEALL();
        if (status == 0) break;
        ++points;
        if (written == 5) ++committedUnconfirmed;
    }
    EXPECT_GE(points, 3);
    // Some kill came after the commit and before the memory was confirmed.
    EXPECT_GE(committedUnconfirmed, 1);
}

// A statement of `currency` with one payment.
Statement oneRowIn(const char* currency) {
    Statement statement;
    statement.layout = "OFX";
    statement.currency = currency;
    StatementRow& row = statement.rows.emplace_back();
    row.booking = *Date::fromYmd(2026, 2, 3);
    row.amount = Amount::fromCents(-1000);
    row.description = "PAGAMENTO";
    return statement;
}

TEST_F(StatementImport, TheAccountKeepsTheCurrencyItImportedAndRefusesAnother) {
    // Before any import, a statement in any currency may be the first.
    ASSERT_TRUE(planImport(account(), base_, oneRowIn("USD")));
    auto plan = planImport(account(), base_, readStatementFile(fixture("intesa.csv")));
    ASSERT_TRUE(plan);
    ASSERT_TRUE(writeImport(account(), base_, *plan));
    EXPECT_EQ(support::readIniFile(accounts::settingsFile(base_))->get(kImportSection, "Valuta"),
              "EUR");
    EXPECT_TRUE(planImport(account(), base_, oneRowIn("EUR")));
    EXPECT_TRUE(port_.messages().empty());
    EXPECT_FALSE(planImport(account(), base_, oneRowIn("USD")));
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.messages().back(),
              "L'estratto conto è in USD, ma il conto ha importato estratti in EUR.");
    // The rows imported are still known as rows, not confused with the currency's line.
    auto again = planImport(account(), base_, readStatementFile(fixture("intesa.csv")));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->chosenCount(), 0u);
}

TEST_F(StatementImport, AStatementOfAnotherAccountIsToldApart) {
    accounts::AccountValues values(accounts::readAccountSettings(base_));
    values.setIban("IT60X0542811101000000123456");
    ASSERT_TRUE(accounts::writeAccountSettings(base_, values.settings()));
    const struct {
        const char* named;
        const char* warning;
    } cases[] = {
        {"", ""},
        {"it60 x054 2811 1010 0000 0123 456", ""},
        {"000000123456", ""},  // an OFX ACCTID: the account number the IBAN ends with
        {"IT02L1234512345123456789012",
         "L'estratto conto è del conto IT02L1234512345123456789012, non di questo conto "
         "(IT60X0542811101000000123456)."},
        {"987654",
         "L'estratto conto è del conto 987654, non di questo conto "
         "(IT60X0542811101000000123456)."},
    };
    for (const auto& c : cases) {
        Statement statement = oneRowIn("");
        statement.iban = c.named;
        const auto plan = planImport(account(), base_, statement);
        ASSERT_TRUE(plan) << c.named;
        EXPECT_EQ(plan->otherAccountWarning(), c.warning) << c.named;
    }
}

TEST_F(StatementImport, AChequeWrittenMonthsBeforeTheBankCashedItIsFoundByItsNumber) {
    const auto typed = [&](Date date, long long cents, const char* cheque) {
        account().appendBlank();
        account().setDate("DATA", date);
        account().setDate("VALUTA", date);
        account().setAmount("IMPORTO", Amount::fromCents(cents));
        account().setText("ASSEGNO", cheque);
        account().commit();
    };
    typed(*Date::fromYmd(2025, 11, 3), -10000, "1000");
    typed(*Date::fromYmd(2025, 11, 4), -10000, "");  // no cheque: too far for the amount alone
    account().unlock();
    Statement statement = oneRowIn("");
    statement.rows[0].amount = Amount::fromCents(-10000);
    statement.rows[0].description = "CHECK";
    statement.rows[0].cheque = "1000";
    const auto plan = planImport(account(), base_, statement);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->rows()[0].status, RowStatus::ProbableDuplicate);
    EXPECT_EQ(plan->rows()[0].reason, "assegno n. 1000 già registrato il 03/11/2025");
}

TEST_F(StatementImport, RulesOfTheAccountChooseTheCategory) {
    ASSERT_TRUE(addAccountRule(base_, {CategoryRule::Match::Contains, CategoryRule::Sign::Out,
                                       "bancomat", "Prelievo bancomat"}));
    ASSERT_TRUE(addAccountRule(base_, {CategoryRule::Match::Contains, CategoryRule::Sign::Any,
                                       "prelievo", "Altre entrate"}));
    EXPECT_EQ(rulesFrom(*support::readIniFile(accounts::settingsFile(base_))).size(), 2u);
    auto plan = planImport(account(), base_, readStatementFile(fixture("intesa.csv")));
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->rows()[4].category, "Prelievo bancomat");
    EXPECT_EQ(plan->rows()[1].category, "Altre uscite");
}

TEST_F(StatementImport, RulesAreMovedAndDeletedInTheSettingsFile) {
    const CategoryRule a{CategoryRule::Match::Contains, CategoryRule::Sign::Any, "a",
                         "Altre uscite"},
        b{CategoryRule::Match::Equals, CategoryRule::Sign::In, "b", "Altre entrate"},
        c{CategoryRule::Match::Contains, CategoryRule::Sign::Out, "c", "Prelievo bancomat"};
    for (const CategoryRule& rule : {a, b, c})
        ASSERT_TRUE(addAccountRule(base_, rule));
    using Rules = std::vector<CategoryRule>;
    const struct {
        std::size_t index;
        int move;  // 0 deletes
        Rules after;
    } steps[] = {
        {2, -1, {a, c, b}}, {0, -1, {a, c, b}},  // the first cannot go up
        {2, 1, {a, c, b}},  {0, 1, {c, a, b}},   // nor the last down
        {1, 0, {c, b}},     {5, 0, {c, b}},      // no such rule
    };
    for (const auto& step : steps) {
        const auto rules = step.move == 0 ? deleteAccountRule(base_, step.index)
                                          : moveAccountRule(base_, step.index, step.move);
        ASSERT_TRUE(rules);
        EXPECT_EQ(*rules, step.after) << step.index << " " << step.move;
        EXPECT_EQ(rulesFrom(*support::readIniFile(accounts::settingsFile(base_))), step.after);
    }
    // Numbered again from the first: a rule added now comes last.
    ASSERT_TRUE(addAccountRule(base_, a));
    EXPECT_EQ(accountRules(base_), (Rules{c, b, a}));
}

TEST_F(StatementImport, AnEmptyCategoryTableIsRefusedBeforeAnythingIsRead) {
    makeCategories({});
    EXPECT_FALSE(planImport(account(), base_, readStatementFile(fixture("intesa.csv"))));
    EXPECT_EQ(port_.messages().size(), 1u);
}

}  // namespace
}  // namespace zup::statements
