#include "statements/statement_import.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>

#include "accounts/account_files.h"
#include "accounts/account_settings_io.h"
#include "accounts/account_values.h"
#include "accounts/base_path.h"
#include "movements/account_fixture.h"
#include "statements/import_journal.h"
#include "statements/rule_editing.h"
#include "statements/settings_document.h"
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
    // The currency of the statement in the settings, the five rows in the journal, closed.
    EXPECT_EQ(settings->entries(kImportSection).size(), 1u);
    ImportMemory journal;
    std::optional<PendingBlock> pending;
    ASSERT_TRUE(readJournal(importJournalFile(base_), nullptr, journal, pending));
    EXPECT_EQ(journal.rows().size(), 5u);
    EXPECT_FALSE(pending);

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

// What happens to the account between a crash during an import and the next import.
enum class Between {
    Nothing,
    // A program of an earlier version, or another tool, deletes a movement typed by hand and
    // packs the table, renumbering the records, without settling the import.
    OtherProgramPacks,
    // The account is opened, the user deletes a movement typed by hand and one imported, and
    // the next open packs the table.
    UserDeletesAndPacks,
};

void deleteMovement(support::WorkArea& area, std::uint32_t recno) {
    area.goTo(recno);
    ASSERT_TRUE(area.tryLockRecord());
    area.setDeleted(true);
    area.commit();
    area.unlock();
}

// The process killed at any write of the table during an import, up to the sync of its header
// at the commit and past it, the import memory's writes coming before and after; with the
// writes not synced lost or kept; with the table packed in between: importing the file again
// adds exactly the rows the table lacks, brings none back that the user deleted, and offers
// none as a probable duplicate of its own movement.
TEST_F(StatementImport, AKillAtAnyWriteOfAnImportNeitherLosesNorDoublesARow) {
    const Statement statement = readStatementFile(fixture("intesa.csv"));
    // Typed by hand before: the pack after deleting one renumbers the imported records.
    for (const long long cents : {-123, -456}) {
        account().appendBlank();
        account().setDate("DATA", day(2025, 6, 1));
        account().setAmount("IMPORTO", Amount::fromCents(cents));
        account().commit();
    }
    account().unlock();
    support::CLOSEALL();
    const std::string settingsFile = accounts::settingsFile(base_);
    const std::string journalFile = importJournalFile(base_);
    const std::string table = bytesOf(base_ + ".DBF"), settings = bytesOf(settingsFile);
    using storage_testing::PowerLoss;
    const struct {
        PowerLoss loss;
        Between between;
    } cases[] = {
        {PowerLoss::None, Between::Nothing},
        {PowerLoss::None, Between::OtherProgramPacks},
        {PowerLoss::None, Between::UserDeletesAndPacks},
        {PowerLoss::DropAll, Between::Nothing},
        {PowerLoss::DropAll, Between::OtherProgramPacks},
    };
    for (const auto& c : cases) {
        const std::string name = "loss " + std::to_string(static_cast<int>(c.loss)) + ", between " +
                                 std::to_string(static_cast<int>(c.between));
        int points = 0, committedUnconfirmed = 0;
        for (long killAt = 1;; ++killAt) {
            storage_testing::writeBytes(base_ + ".DBF", table);
            storage_testing::writeBytes(settingsFile, settings);
            ::unlink(journalFile.c_str());
            storage_testing::Child child([&] {
                storage_testing::FaultyFileLayer layer(killAt, storage_testing::killNow, c.loss);
                support::WorkArea* area = accounts::openAccountTable(base_);
                const auto plan = area ? planImport(*area, base_, statement) : std::nullopt;
                if (!plan || !writeImport(*area, base_, *plan)) ::_exit(1);
            });
            const int status = child.wait();
            const std::string when = name + ", killed at " + std::to_string(killAt);
            ASSERT_TRUE(status == 0 || status == 128 + SIGKILL) << when << ": " << status;
            const bool crashedPending = !journalSettled(journalFile);
            std::uint32_t written = 0;
            {
                support::WorkArea& raw = support::DBOPEN(true, base_ + ".DBF", "GREZZO");
                written = raw.lastRec() - 2;
                if (c.between == Between::OtherProgramPacks) {
                    deleteMovement(raw, 1);
                    raw.pack();
                }
                support::CLOSEALL();
            }
            EXPECT_TRUE(written == 0 || written == 5) << when << ": " << written;
            support::WorkArea* area = accounts::openAccountTable(base_);
            ASSERT_TRUE(area) << when;
            // The open settles what the crash left, before its pack.
            EXPECT_TRUE(journalSettled(journalFile)) << when;
            if (c.between == Between::UserDeletesAndPacks) {
                deleteMovement(*area, 1);
                if (written == 5) deleteMovement(*area, area->lastRec());
                support::CLOSEALL();
                area = accounts::openAccountTable(base_);
                ASSERT_TRUE(area) << when;
            }
            const auto again = planImport(*area, base_, statement);
            ASSERT_TRUE(again) << when;
            EXPECT_EQ(again->chosenCount(), 5u - written) << when;
            for (const PlannedRow& row : again->rows())
                EXPECT_NE(row.status, RowStatus::ProbableDuplicate) << when << ": " << row.note;
            support::CLOSEALL();
            if (status == 0) break;
            ++points;
            if (written == 5 && crashedPending) ++committedUnconfirmed;
        }
        EXPECT_GE(points, 3) << name;
        // Some kill came after the commit and before the memory was confirmed; with a power
        // cut, a kill at the commit's sync loses it.
        if (c.loss == PowerLoss::None) {
            EXPECT_GE(committedUnconfirmed, 1) << name;
        }
    }
}

// The journal cannot be written after the commit (a disk full, as a file size limit makes it
// here): the movements are in the table and the user is told so, not that the import failed;
// the next import knows the rows as imported and closes the pending block.
TEST_F(StatementImport, AMemoryNotWrittenAfterTheCommitIsToldApartAndSettledByTheNextImport) {
    const Statement statement = readStatementFile(fixture("intesa.csv"));
    const std::string settingsFile = accounts::settingsFile(base_);
    const std::string journalFile = importJournalFile(base_);
    support::CLOSEALL();
    const std::string table = bytesOf(base_ + ".DBF"), settings = bytesOf(settingsFile);
    // The account as it was, opened and the import planned under `layer`.
    const auto planned = [&](storage_testing::FaultyFileLayer&) {
        support::CLOSEALL();
        storage_testing::writeBytes(base_ + ".DBF", table);
        storage_testing::writeBytes(settingsFile, settings);
        ::unlink(journalFile.c_str());
        support::WorkArea* area = accounts::openAccountTable(base_);
        auto plan = area ? planImport(*area, base_, statement) : std::nullopt;
        return std::pair(area, std::move(plan));
    };
    long operations = 0;
    {
        storage_testing::FaultyFileLayer counting(0, storage_testing::killNow);
        const auto [area, plan] = planned(counting);
        ASSERT_TRUE(area && plan);
        ASSERT_TRUE(writeImport(*area, base_, *plan));
        operations = counting.operations();
    }
    rlimit unlimited{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ImportOutcome outcome = ImportOutcome::Failed;
    support::WorkArea* area = nullptr;
    // The account's files are opened under the layer: it stays, healed, for as long as they do.
    std::optional<storage_testing::FaultyFileLayer> layer;
    {
        // At the table's last write, its header's at the commit: every file write after it
        // that goes past the header's first bytes fails.
        layer.emplace(operations, [](const std::string& operation) {
            EXPECT_EQ(operation, "write");
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 32;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        const auto [opened, plan] = planned(*layer);
        area = opened;
        if (area && plan) outcome = importChosenRows(*area, base_, *plan);
    }
    layer->heal();
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    std::signal(SIGXFSZ, previous);
    ASSERT_TRUE(area);
    EXPECT_EQ(outcome, ImportOutcome::WrittenNotRemembered);
    EXPECT_EQ(area->lastRec(), 5u);
    EXPECT_EQ(port_.messages(),
              std::vector<std::string>{
                  "I movimenti sono stati scritti nel conto, ma la memoria delle importazioni non "
                  "è stata aggiornata in " +
                  journalFile +
                  " (spazio sul disco insufficiente).\r\nImportando di nuovo lo stesso estratto "
                  "conto, le righe scritte saranno riconosciute come già importate."});
    EXPECT_FALSE(journalSettled(journalFile));

    const auto again = planImport(*area, base_, statement);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->chosenCount(), 0u);
    for (const PlannedRow& row : again->rows())
        EXPECT_NE(row.status, RowStatus::ProbableDuplicate) << row.note;
    EXPECT_EQ(importChosenRows(*area, base_, *again), ImportOutcome::Written);
    EXPECT_TRUE(journalSettled(journalFile));
    EXPECT_EQ(area->lastRec(), 5u);
    support::CLOSEALL();
}

// A booked row of a statement with a bank reference.
StatementRow referenced(int day, long long cents, const char* description, const char* reference) {
    StatementRow row;
    row.booking = *Date::fromYmd(2026, 3, day);
    row.amount = Amount::fromCents(cents);
    row.description = description;
    row.reference = reference;
    return row;
}

Statement statementOf(std::vector<StatementRow> rows) {
    Statement statement;
    statement.layout = "OFX";
    statement.rows = std::move(rows);
    return statement;
}

// Banks that give one reference to several rows, or one that is no reference: every row is
// imported once, and importing each statement again adds nothing.
TEST_F(StatementImport, RowsSharingABankReferenceAreEachImportedOnce) {
    const struct {
        const char* name;
        std::vector<std::vector<StatementRow>> statements;
        std::vector<std::size_t> written;
    } cases[] = {
        {"one FITID, the day, for the payments of a day",
         {{referenced(5, -1000, "POS BAR", "20260305"),
           referenced(5, -2500, "POS FARMACIA", "20260305"),
           referenced(6, -1000, "POS BAR", "20260306")}},
         {3}},
        {"NONREF on every camt entry",
         {{referenced(5, -1000, "POS BAR", "NONREF"), referenced(6, -1000, "POS BAR", "NONREF"),
           referenced(7, 5000, "BONIFICO", "NONREF")},
          {referenced(20, -1000, "POS BAR", "NONREF")}},
         {3, 1}},
        {"placeholders",
         {{referenced(5, -100, "A", "NOTPROVIDED"), referenced(6, -100, "A", "NOTPROVIDED"),
           referenced(5, -200, "B", "NONE"), referenced(6, -200, "B", "none"),
           referenced(5, -300, "C", "N/A"), referenced(6, -300, "C", "n/a"),
           referenced(5, -400, "D", "0"), referenced(6, -400, "D", "000"),
           referenced(5, -500, "E", " "), referenced(6, -500, "E", "  ")}},
         {10}},
        {"a reference the next statement gives to a second payment of the day",
         {{referenced(5, -1000, "POS BAR", "D5")},
          {referenced(5, -1000, "POS BAR", "D5"), referenced(5, -2500, "POS FARMACIA", "D5")}},
         {1, 1}},
        {"identical rows with references of their own",
         {{referenced(5, -1000, "POS BAR", "R1"), referenced(5, -1000, "POS BAR", "R2")}},
         {2}},
    };
    for (const auto& c : cases) {
        support::CLOSEALL();
        openAccount(std::string("C") + std::to_string(&c - cases));
        for (std::size_t i = 0; i < c.statements.size(); ++i) {
            const auto plan = planImport(account(), base_, statementOf(c.statements[i]));
            ASSERT_TRUE(plan) << c.name;
            EXPECT_EQ(plan->chosenCount(), c.written[i]) << c.name << ", statement " << i;
            ASSERT_TRUE(writeImport(account(), base_, *plan)) << c.name;
        }
        for (const auto& rows : c.statements) {
            const auto again = planImport(account(), base_, statementOf(rows));
            ASSERT_TRUE(again) << c.name;
            for (const PlannedRow& row : again->rows())
                EXPECT_EQ(row.status, RowStatus::AlreadyImported) << c.name << ": " << row.note;
        }
    }
}

// Rows an earlier version remembered by their reference alone stay imported: one row of the day
// and amount remembered for each such key, never a second.
TEST_F(StatementImport, RowsRememberedByTheirReferenceAloneStayImported) {
    const std::pair<const char*, StatementRow> before[] = {
        {"R;20260305", referenced(5, -1000, "POS BAR", "20260305")},
        {"R;NONREF", referenced(6, 5000, "BONIFICO", "NONREF")},
    };
    support::IniDocument settings = settingsDocument(base_);
    for (const auto& [text, row] : before) {
        settings.addNew(kImportSection, {{stableHash(text), row.booking.toStorage() + ";" +
                                                                row.amount.toPlainText()}});
        account().appendBlank();
        account().setDate("DATA", row.booking);
        account().setAmount("IMPORTO", row.amount);
        account().setText("NOTE", row.description);
        account().commit();
    }
    account().unlock();
    writeSettings(base_, settings);
    const Statement statement = statementOf({
        referenced(5, -1000, "POS BAR", "20260305"),
        referenced(5, -2500, "POS FARMACIA", "20260305"),
        referenced(6, 5000, "BONIFICO", "NONREF"),
        referenced(7, 5000, "BONIFICO", "NONREF"),
        referenced(6, 5000, "BONIFICO BIS", "NONREF"),
    });
    const auto plan = planImport(account(), base_, statement);
    ASSERT_TRUE(plan);
    std::vector<RowStatus> statuses;
    for (const PlannedRow& row : plan->rows())
        statuses.push_back(row.status);
    EXPECT_EQ(statuses,
              (std::vector<RowStatus>{RowStatus::AlreadyImported, RowStatus::New,
                                      RowStatus::AlreadyImported, RowStatus::New, RowStatus::New}));
    ASSERT_TRUE(writeImport(account(), base_, *plan));
    EXPECT_EQ(account().lastRec(), 5u);
    EXPECT_EQ(planImport(account(), base_, statement)->chosenCount(), 0u);
    // The import moved the rows of the earlier version to the journal.
    EXPECT_EQ(settingsDocument(base_).entries(kImportSection).size(), 1u);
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

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST_F(StatementImport, ARuleThatWouldWriteLinesOfItsOwnIsNotKeptByAnyWay) {
    const std::string before = slurp(accounts::settingsFile(base_));
    const CategoryRule forged{CategoryRule::Match::Contains, CategoryRule::Sign::Any,
                              "X\r\n[Vars]\r\nCFG_0006=N999999", "Altre uscite"};
    EXPECT_FALSE(addAccountRule(base_, forged));
    EXPECT_FALSE(appendAccountRule(base_, forged));
    EXPECT_EQ(slurp(accounts::settingsFile(base_)), before);
    EXPECT_EQ(port_.messages().size(), 2u);
}

TEST_F(StatementImport, AnEmptyCategoryTableIsRefusedBeforeAnythingIsRead) {
    makeCategories({});
    EXPECT_FALSE(planImport(account(), base_, readStatementFile(fixture("intesa.csv"))));
    EXPECT_EQ(port_.messages().size(), 1u);
}

}  // namespace
}  // namespace zup::statements
