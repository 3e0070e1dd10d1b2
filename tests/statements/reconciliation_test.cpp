/*
 * Tests the Reconciliation class on statements and books built in memory, all in January 2026. The
 * tests cover how statement rows pair with book movements, which value dates differ, which rows
 * are discarded and why, and how the bank and book balances give the difference and the agreement.
 * They also check which statement formats carry a closing balance. statementOf and booksOf number
 * rows and records from 1, and linesOf flattens the three resulting lists into strings that
 * compare in one assertion.
 */
#include "statements/reconciliation.h"

#include <gtest/gtest.h>

#include "statements/statement_file.h"

namespace zup::statements {
namespace {

Date jan(int day) {
    return *Date::fromYmd(2026, 1, day);
}

Amount euros(const char* text) {
    return *Amount::fromText(text);
}

// One statement row in short form: the day of January 2026, an amount as a dot text, and optional
// texts.
struct Row {
    int day;
    const char* amount;
    int valueDay = 0;  // 0: the bank gave none
    const char* description = "PAGAMENTO";
    const char* reference = "";
    const char* cheque = "";  // the file's own number (OFX CHECKNUM)
};

// One book movement; its record number is its 1-based position in the list passed to booksOf.
struct Movement {
    int day;
    const char* amount;
    int valueDay;
    const char* cheque = "";
};

Statement statementOf(const std::vector<Row>& rows) {
    Statement statement;
    statement.layout = "prova";
    int line = 0;
    for (const Row& r : rows) {
        StatementRow row;
        row.line = ++line;
        row.booking = jan(r.day);
        // A valueDay of 0 leaves the value date empty, as when the bank gives none.
        row.valueDate = r.valueDay ? jan(r.valueDay) : Date();
        row.amount = euros(r.amount);
        row.description = r.description;
        row.reference = r.reference;
        row.cheque = r.cheque;
        statement.rows.push_back(row);
    }
    return statement;
}

Books booksOf(const std::vector<Movement>& movements) {
    Books books;
    std::uint32_t recno = 0;
    for (const Movement& m : movements)
        books.movements.push_back(
            {++recno, jan(m.day), jan(m.valueDay), euros(m.amount), "Altre uscite", m.cheque, ""});
    return books;
}

// The three lists as lines: "row day amount = movement recno (basis)", "banca ...", "conto ...".
std::vector<std::string> linesOf(const Reconciliation& r) {
    std::vector<std::string> lines;
    // Matched rows come first, then statement-only rows, then book-only movements, each in the
    // order Reconciliation returns them, so the expected lists fix that order too.
    for (const MatchedRow& m : r.matched())
        lines.push_back(std::to_string(m.row.booking.day()) + " " + m.row.amount.toPlainText() +
                        " = " + std::to_string(m.movement.recno) + " (" + basisText(m.basis) + ")");
    for (const StatementRow& row : r.statementOnly())
        lines.push_back("banca " + std::to_string(row.booking.day()) + " " +
                        row.amount.toPlainText());
    for (const BookMovement& m : r.booksOnly())
        lines.push_back("conto " + std::to_string(m.recno));
    return lines;
}

struct MatchCase {
    const char* name;
    std::vector<Row> rows;
    std::vector<Movement> movements;
    std::vector<std::size_t> remembered;  // rows the import memory holds, written on their day
    std::vector<std::string> expected;
};

TEST(Reconciliation, MatchesEachRowToOneMovementAtMost) {
    // Second case: the -20.00 row of day 10 meets movement 1 of day 14, four days off, and
    // matches. The -30.00 row of day 10 and movement 2 of day 5 are five days apart and stay
    // unmatched. The -40.00 row and movement 3 at -40.01 differ in amount.
    const std::vector<MatchCase> cases = {
        {"a remembered row finds the movement written for it before any typed by hand",
         {{10, "-50.00", 10, "POS", "REF-1"}},
         {{10, "-50.00", 10}, {10, "-50.00", 10}},
         {0},
         {"10 -50.00 = 1 (importazione)", "conto 2"}},
        {"amount and booking date within four days, not five",
         {{10, "-20.00"}, {10, "-30.00"}, {20, "-40.00"}},
         {{14, "-20.00", 14}, {5, "-30.00", 5}, {20, "-40.01", 20}},
         {},
         {"10 -20.00 = 1 (importo e data)", "banca 10 -30.00", "banca 20 -40.00", "conto 3"}},
        {"nearest days first over all the rows, not row by row",
         {{10, "-60.00"}, {12, "-60.00"}},
         {{12, "-60.00", 12}, {14, "-60.00", 14}},
         {},
         {"10 -60.00 = 2 (importo e data)", "12 -60.00 = 1 (importo e data)"}},
        {"a cheque by its number and amount, however long before it was written",
         {{20, "-250.00", 20, "ASSEGNO N. 0012345678"}, {21, "-99.00", 21, "ASSEGNO N. 77777"}},
         {{2, "-250.00", 2, "12345678"}, {3, "-90.00", 3, "77777"}},
         {},
         {"20 -250.00 = 1 (assegno)", "banca 21 -99.00"}},
        {"a cheque by the number the file gives, whatever its description",
         {{25, "-100.00", 25, "CHECK", "FIT-7", "0001000"}},
         {{2, "-100.00", 2, "1001"}, {3, "-100.00", 3, "1000"}},
         {},
         {"25 -100.00 = 2 (assegno)"}},
        {"two identical payments are two movements",
         {{7, "-50.00", 7, "PRELIEVO"}, {7, "-50.00", 7, "PRELIEVO"}, {7, "-50.00", 7, "PRELIEVO"}},
         {{7, "-50.00", 7}, {8, "-50.00", 8}},
         {},
         {"7 -50.00 = 1 (importo e data)", "7 -50.00 = 2 (importo e data)", "banca 7 -50.00"}},
        {"the books' own movements count within the statement's days only",
         {{3, "10.00"}, {9, "-10.00"}},
         {{3, "10.00", 3}, {2, "-1.00", 2}, {3, "-2.00", 3}, {9, "-3.00", 9}, {10, "-4.00", 10}},
         {},
         {"3 10.00 = 1 (importo e data)", "banca 9 -10.00", "conto 3", "conto 4"}},
    };
    // Third case: rows 10 and 12 against movements of days 12 and 14, all within four days. Row 12
    // with movement 1 is zero days apart and pairs first, leaving row 10 to movement 2. Taking row
    // 10 first would have given it movement 1.
    for (const MatchCase& c : cases) {
        const Statement statement = statementOf(c.rows);
        ImportMemory memory;
        // Remembered rows are stored under rowKey of the row with 1, together with their booking
        // day and amount.
        for (const std::size_t i : c.remembered)
            memory.remember(rowKey(statement.rows[i], 1), statement.rows[i].booking,
                            statement.rows[i].amount);
        // Fourth case: the number in ASSEGNO N. 0012345678 matches cheque 12345678 eighteen days
        // earlier, while 77777 at -99.00 against -90.00 does not. Seventh case: movements of days
        // 2 and 10 lie outside days 3–9 and are not listed.
        const Reconciliation r(statement, booksOf(c.movements), memory);
        EXPECT_EQ(linesOf(r), c.expected) << c.name;
    }
}

TEST(Reconciliation, ValueDatesTheBankGaveThatDifferFromOurs) {
    const Statement statement =
        statementOf({{5, "1850.00", 2, "STIPENDIO"}, {6, "-8.00", 6}, {7, "-9.00"}});
    // Only row 1 differs, with bank day 2 against our day 5. Row 2 agrees, and row 3 has no bank
    // value date, so our day 9 is not compared.
    const Reconciliation r(
        statement, booksOf({{5, "1850.00", 5}, {6, "-8.00", 6}, {7, "-9.00", 9}}), ImportMemory());
    const auto differing = r.valueDateDifferences();
    ASSERT_EQ(differing.size(), 1u);
    EXPECT_EQ(differing[0].row.valueDate, jan(2));
    EXPECT_EQ(differing[0].movement.valueDate, jan(5));
}

TEST(Reconciliation, RowsThatAreNoMovementAreListedWithWhyAndUnreadOnesSpoilTheAgreement) {
    Statement statement = statementOf({{3, "10.00", 3}});
    statement.closingBalance = euros("10.00");
    Books books = booksOf({{3, "10.00", 3}});
    books.balanceAtLast = euros("10.00");
    // Closing 10.00 against books 10.00, with the one row matched, agrees.
    EXPECT_TRUE(Reconciliation(statement, books, ImportMemory()).agrees());

    StatementRow balance;
    balance.line = 2;
    balance.kind = RowKind::Balance;
    balance.text = "31/01/26;;;10,00;SALDO FINALE";
    // A balance row is discarded with the reason "saldo" and does not spoil the agreement.
    statement.rows.push_back(balance);
    const Reconciliation withBalance(statement, books, ImportMemory());
    ASSERT_EQ(withBalance.discarded().size(), 1u);
    EXPECT_EQ(withBalance.discarded()[0].reason, "saldo");
    EXPECT_EQ(withBalance.discarded()[0].row.line, 2);
    EXPECT_TRUE(withBalance.agrees());

    StatementRow unreadable;
    unreadable.line = 3;
    unreadable.kind = RowKind::Unreadable;
    unreadable.problem = "data contabile non leggibile: \"31/02/26\"";
    statement.rows.push_back(unreadable);
    // An unreadable row is discarded with its problem as the reason and counted by unreadCount; it
    // makes agrees false although the balances are still equal.
    const Reconciliation withUnreadable(statement, books, ImportMemory());
    ASSERT_EQ(withUnreadable.discarded().size(), 2u);
    EXPECT_EQ(withUnreadable.discarded()[1].reason, unreadable.problem);
    EXPECT_EQ(withUnreadable.unreadCount(), 1u);
    EXPECT_FALSE(withUnreadable.agrees());
}

TEST(Reconciliation, BalancesAndTheirDifference) {
    Statement statement = statementOf({{3, "10.00", 3}, {9, "-4.00", 9}});
    Books books = booksOf({{3, "10.00", 3}, {9, "-4.00", 9}});
    books.balanceAtLast = euros("106.00");

    // first and last are the statement's booking days 3 and 9. Without a closing balance there is
    // neither a difference nor an agreement.
    Reconciliation withoutBalance(statement, books, ImportMemory());
    EXPECT_EQ(withoutBalance.first(), jan(3));
    EXPECT_EQ(withoutBalance.last(), jan(9));
    EXPECT_FALSE(withoutBalance.bankBalance());
    EXPECT_FALSE(withoutBalance.difference());
    EXPECT_FALSE(withoutBalance.agrees());
    // Typing 106.00 against books of 106.00 gives a zero difference, but the balance is not
    // counted as coming from the file.
    withoutBalance.typeBankBalance(euros("106.00"));
    EXPECT_FALSE(withoutBalance.balanceFromFile());
    EXPECT_EQ(withoutBalance.difference(), Amount());
    EXPECT_TRUE(withoutBalance.agrees());

    statement.closingBalance = euros("100.00");
    // A file balance of 100.00 against 106.00 gives 100.00 - 106.00 = -6.00.
    const Reconciliation fromFile(statement, books, ImportMemory());
    EXPECT_TRUE(fromFile.balanceFromFile());
    EXPECT_EQ(fromFile.difference(), euros("-6.00"));
    EXPECT_FALSE(fromFile.agrees());
}

TEST(Reconciliation, ClosingBalanceReadFromEachFormatThatStatesIt) {
    const struct {
        const char* file;
        std::optional<Amount> closing;
    } cases[] = {
        {"intesa.csv", euros("2991.88")},    {"bancoposta.csv", euros("1254.80")},
        {"estratto1.ofx", euros("1457.70")}, {"camt053.xml", euros("830.00")},
        {"unicredit.csv", std::nullopt},
    };
    for (const auto& c : cases) {
        const Statement statement =
            readStatementFile(std::string(ZUP_STATEMENT_FIXTURES) + "/" + c.file);
        EXPECT_EQ(statement.closingBalance, c.closing) << c.file;
    }
}

}  // namespace
}  // namespace zup::statements
