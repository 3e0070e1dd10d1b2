/*
 * Reads camt.053 XML and OFX statements and checks each row's kind, problem text, amount,
 * currency, cheque and description, plus the statement's currency, IBAN and closing balance.
 * Fixture files come from the ZUP_STATEMENT_FIXTURES directory. The camtEntry and ofxTransaction
 * helpers build one-entry documents inline, so each case changes a single element. camt.052,
 * camt.054 and PDF files must be refused with a StatementError whose message names the format. The
 * last tests cover entryText, which builds a row's one-line text, and chequeNumberOf.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statements/entry_text.h"
#include "statements/statement_error.h"
#include "statements/statement_file.h"

namespace zup::statements {
namespace {

using support::Amount;
using support::Date;

std::string fixture(const char* name) {
    // ZUP_STATEMENT_FIXTURES must be defined as a macro at build time, or this file does not
    // compile.
    return std::string(ZUP_STATEMENT_FIXTURES) + "/" + name;
}

Date day(int y, int m, int d) {
    // Dereferences fromYmd's result without a check, so it must only be called with valid dates.
    return *Date::fromYmd(y, m, d);
}

// What a test expects of a row that is not simply a booked movement, or of one that carries
// more than its date and amount.
struct Expected {
    RowKind kind;
    // Empty for any row that was read without trouble.
    std::string problem;
    long long cents;
    std::string currency;
    std::string cheque;
    std::string description;
};

// The size is asserted first so the loop never indexes past either vector. SCOPED_TRACE tags every
// failure with the row index and its raw text.
void expectRows(const Statement& statement, const std::vector<Expected>& expected) {
    ASSERT_EQ(statement.rows.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const StatementRow& row = statement.rows[i];
        const Expected& e = expected[i];
        SCOPED_TRACE("row " + std::to_string(i) + ": " + row.text);
        EXPECT_EQ(row.kind, e.kind);
        EXPECT_EQ(row.problem, e.problem);
        // An unreadable row has no amount it could be held to, so the cents given for such rows
        // are ignored.
        if (e.kind != RowKind::Unreadable) {
            EXPECT_EQ(row.amount, Amount::fromCents(e.cents));
        }
        EXPECT_EQ(row.currency, e.currency);
        EXPECT_EQ(row.cheque, e.cheque);
        EXPECT_EQ(row.description, e.description);
    }
}

// Returns "(letto)" when the file is read without error, so a comparison against the expected
// refusal fails and shows that text.
std::string messageOf(const std::string& path) {
    try {
        readStatementFile(path);
    } catch (const StatementError& error) {
        return error.what();
    }
    return "(letto)";
}

TEST(CamtStatements, DatesWithATimeZoneAndFiguresWithMoreDecimals) {
    const Statement statement = readStatementFile(fixture("camt_fuso_orario.xml"));
    EXPECT_EQ(statement.currency, "CHF");
    EXPECT_EQ(statement.iban, "CH9300762011623852957");
    EXPECT_EQ(statement.closingBalance, Amount::fromCents(248165));
    ASSERT_EQ(statement.rows.size(), 3u);
    const struct {
        Date booking, value;
        long long cents;
    } expected[] = {{day(2017, 4, 1), day(2017, 4, 1), -885},
                    {day(2017, 4, 3), day(2017, 4, 3), 150000},
                    {day(2017, 4, 4), day(2017, 4, 5), -950}};
    for (std::size_t i = 0; i < 3; ++i) {
        const StatementRow& row = statement.rows[i];
        EXPECT_EQ(row.kind, RowKind::Booked) << i << " " << row.problem;
        EXPECT_EQ(row.booking, expected[i].booking) << i;
        EXPECT_EQ(row.valueDate, expected[i].value) << i;
        EXPECT_EQ(row.amount, Amount::fromCents(expected[i].cents)) << i;
    }
    // The row text keeps the date and figure exactly as written, offset and third decimal
    // included.
    EXPECT_EQ(statement.rows[0].text, "2017-04-01+02:00 -8.850 CHF Kartenzahlung Coop");
}

TEST(CamtStatements, EntriesThatAreNoMovementSayWhy) {
    const Statement statement = readStatementFile(fixture("camt_righe.xml"));
    EXPECT_EQ(statement.currency, "EUR");  // from the amounts: the account does not say
    EXPECT_EQ(statement.iban, "000012345678");
    EXPECT_EQ(statement.closingBalance, std::nullopt);  // 100.005 is no balance in cents
    // The first two rows keep their amounts even though they are not imported: a zero amount and a
    // USD amount in a EUR statement. The third row is refused because 8.855 splits a cent. Row
    // five's 2026-02-30 is not a real date. Row six has no debit or credit indicator.
    expectRows(statement, {{RowKind::ZeroAmount, "", 0, "EUR", "", "VERIFICA CARTA"},
                           {RowKind::OtherCurrency, "", -2500, "USD", "", "ABBONAMENTO HOSTING"},
                           {RowKind::Unreadable, "importo con frazioni di centesimo: \"8.855\"", 0,
                            "EUR", "", "CARBURANTE"},
                           {RowKind::Booked, "", -40000, "EUR", "0004410", "IMMOBILIARE ROSSI SRL"},
                           {RowKind::Unreadable, "data contabile non leggibile: \"2026-02-30\"", 0,
                            "EUR", "", "CANONE"},
                           {RowKind::Unreadable, "segno mancante", 0, "EUR", "", "SPESE"}});
    EXPECT_EQ(statement.rows[2].text, "2026-02-04 -8.855 EUR CARBURANTE");
    // With no indicator the text shows the figure unsigned, as the file gives it.
    EXPECT_EQ(statement.rows[5].text, "2026-02-06 7.00 EUR SPESE");
}

// A camt.053 of one entry with that side and those elements after its status and date.
std::string camtEntry(const char* side, const char* details) {
    // Every entry is 5.00 EUR, status BOOK, booked 2026-01-02. The details go after the booking
    // date, inside the Ntry element.
    return std::string(
               "<?xml version=\"1.0\"?><Document "
               "xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt>"
               "<Stmt><Ntry><Amt Ccy=\"EUR\">5.00</Amt><CdtDbtInd>") +
           side + "</CdtDbtInd><Sts>BOOK</Sts><BookgDt><Dt>2026-01-02</Dt></BookgDt>" + details +
           "</Ntry></Stmt></BkToCstmrStmt></Document>";
}

TEST(CamtStatements, ADateNotWrittenTheIsoWayIsNotGuessed) {
    std::string camt = camtEntry("DBIT", "");
    // Overwrites the ten characters of the ISO date with a two-digit-year form. The problem quotes
    // the text exactly as it stood in the file.
    camt.replace(camt.find("2026-01-02"), 10, "26-01-05");
    const Statement statement = readStatement(camt);
    ASSERT_EQ(statement.rows.size(), 1u);
    EXPECT_EQ(statement.rows[0].kind, RowKind::Unreadable);
    EXPECT_EQ(statement.rows[0].problem, "data contabile non leggibile: \"26-01-05\"");
}

TEST(CamtStatements, DescriptionIsWhatTheEntrySaysFirst) {
    const char* parties =
        "<NtryDtls><TxDtls><RltdPties><Dbtr><Nm>IO</Nm></Dbtr><Cdtr><Nm>LUCE SPA</Nm></Cdtr>"
        "</RltdPties></TxDtls></NtryDtls>";
    // The blank AddtlNtryInf must not count as a description, and the related parties must win
    // over the proprietary code 048.
    const std::string withParties = std::string("<BkTxCd><Prtry><Cd>048</Cd></Prtry></BkTxCd>") +
                                    "<AddtlNtryInf> </AddtlNtryInf>" + parties;
    const struct {
        const char* side;
        std::string details;
        const char* description;
    } cases[] = {
        {"DBIT",
         "<AddtlNtryInf>BOLLETTA</AddtlNtryInf><NtryDtls><TxDtls><RmtInf><Ustrd>FATTURA 9</Ustrd>"
         "</RmtInf></TxDtls></NtryDtls>",
         "BOLLETTA"},
        {"DBIT",
         "<NtryDtls><TxDtls><RmtInf><Ustrd>FATTURA 9</Ustrd><Ustrd>DEL 2026</Ustrd></RmtInf>"
         "</TxDtls></NtryDtls>",
         "FATTURA 9 DEL 2026"},
        {"DBIT", withParties, "LUCE SPA"},  // the creditor of a debit
        {"CRDT", withParties, "IO"},        // the debtor of a credit
        {"CRDT",
         "<NtryDtls><TxDtls><RltdPties><Cdtr><Pty><Nm>CONTO DEPOSITO</Nm></Pty></Cdtr>"
         "</RltdPties></TxDtls></NtryDtls>",
         "CONTO DEPOSITO"},
        {"DBIT",
         "<BkTxCd><Domn><Cd>PMNT</Cd><Fmly><Cd>ICDT</Cd><SubFmlyCd>ESCT</SubFmlyCd></Fmly></Domn>"
         "<Prtry><Cd>048</Cd><Issr>ABI</Issr></Prtry></BkTxCd>",
         "048"},
        {"DBIT",
         "<BkTxCd><Domn><Cd>PMNT</Cd><Fmly><Cd>ICDT</Cd><SubFmlyCd>ESCT</SubFmlyCd></Fmly></Domn>"
         "</BkTxCd>",
         "PMNT/ICDT/ESCT"},
        {"DBIT", "", ""},
    };
    // The cases run in order of precedence: additional entry info first, then every Ustrd line
    // joined by spaces, then the counterparty chosen by the entry's side, then the proprietary
    // code, then the domain, family and sub-family codes joined by slashes. An entry with none of
    // these is still booked, with an empty description.
    for (const auto& c : cases) {
        const Statement statement = readStatement(camtEntry(c.side, c.details.c_str()));
        ASSERT_EQ(statement.rows.size(), 1u) << c.details;
        EXPECT_EQ(statement.rows[0].description, c.description) << c.details;
        EXPECT_EQ(statement.rows[0].kind, RowKind::Booked) << c.details;
    }
}

// Each message puts what the file is before the semicolon and what to download instead after it.
TEST(CamtStatements, ReportsAndNoticesAreRefusedForWhatTheyAre) {
    EXPECT_EQ(messageOf(fixture("camt_052.xml")),
              "Il file è un camt.052 (estratto infragiornaliero dei movimenti), non un estratto "
              "conto:;scaricare dalla banca l'estratto conto camt.053.");
    EXPECT_EQ(messageOf(fixture("camt_054.xml")),
              "Il file è un camt.054 (avviso di addebito o accredito), non un estratto "
              "conto:;scaricare dalla banca l'estratto conto camt.053.");
}

// The EUR rows expect an empty row currency. The second AMAZON US row has only the converted euro
// amount and is booked, while the USD row stays OtherCurrency.
TEST(OfxStatements, ChequesFiguresCurrencyAndAccount) {
    const Statement statement = readStatementFile(fixture("ofx_assegni.ofx"));
    EXPECT_EQ(statement.currency, "EUR");
    EXPECT_EQ(statement.iban, "IT60X0542811101000000123456");
    EXPECT_EQ(statement.closingBalance, Amount::fromCents(123450));
    expectRows(statement,
               {{RowKind::Booked, "", -1200, "", "1000", "AFFITTO"},
                {RowKind::Booked, "", -150000, "", "0004410", "Assegno n. 0004410"},
                {RowKind::Booked, "", -25000, "", "", "ACME SPA - FATTURA 7"},
                {RowKind::Booked, "", 10000, "", "", "RIMBORSO"},
                {RowKind::ZeroAmount, "", 0, "", "", "HOTEL - temporary Hold"},
                {RowKind::Unreadable, "importo con frazioni di centesimo: \"-3.456\"", 0, "", "",
                 "DISTRIBUTORE"},
                {RowKind::OtherCurrency, "", -2000, "USD", "", "AMAZON US"},
                {RowKind::Booked, "", -1840, "", "", "AMAZON US"},  // already converted into euro
                {RowKind::Booked, "", -200, "", "", "Commissione"}});
    // The row text joins the raw fields with single spaces: posted date, figure as written,
    // transaction type, cheque number and name.
    EXPECT_EQ(statement.rows[0].text, "20260113 -12,00 CHECK 1000 AFFITTO");
    EXPECT_EQ(statement.rows[0].booking, day(2026, 1, 13));
}

// An OFX 1.x statement of one transaction with those elements.
std::string ofxTransaction(const std::string& elements) {
    // OFX 1.x SGML leaves out closing tags for leaf elements, which is why the elements passed in
    // are bare start tags followed by their values.
    return "OFXHEADER:100\nDATA:OFXSGML\n\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>EUR"
           "<BANKTRANLIST><STMTTRN><DTPOSTED>20260105<FITID>X" +
           elements + "</STMTTRN></BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>";
}

TEST(OfxStatements, DescriptionIsNeverBlankWhenTheFileSaysSomething) {
    const struct {
        std::string elements;
        const char* description;
    } cases[] = {
        {"<NAME>BAR SPORT", "BAR SPORT"},
        {"<MEMO>PRELIEVO", "PRELIEVO"},
        {"<NAME>BAR SPORT<MEMO>bar sport", "BAR SPORT"},
        // NAME is MEMO cut short
        {"<NAME>PAGAMENTO CARTA 1234 SUPERMERC<MEMO>PAGAMENTO CARTA 1234 SUPERMERCATO ROMA",
         "PAGAMENTO CARTA 1234 SUPERMERCATO ROMA"},
        {"<PAYEE>ENEL ENERGIA<MEMO>BOLLETTA", "ENEL ENERGIA - BOLLETTA"},
        {"<PAYEE>\n  <NAME>ENEL ENERGIA</NAME>\n  <ADDR1>VIALE REGINA</ADDR1>\n</PAYEE>\n"
         "<NAME>ALTRO",
         "ENEL ENERGIA"},
        {"<TRNTYPE>ATM", "Prelievo bancomat"},
        {"<TRNTYPE>CHECK<CHECKNUM>77", "Assegno n. 77"},
        {"<TRNTYPE>NEWTYPE", "NEWTYPE"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // Every case gets an amount of -1.00, so each one still yields a single row.
        const Statement statement = readStatement(ofxTransaction(c.elements + "<TRNAMT>-1.00"));
        ASSERT_EQ(statement.rows.size(), 1u) << c.elements;
        EXPECT_EQ(statement.rows[0].description, c.description) << c.elements;
    }
}

// Both 100.000 and 1.500,00 are checked. A single point followed by three digits is read as
// decimals, so 100.000 is 10000 cents, not a hundred thousand. When both marks are present the
// point groups thousands and the comma holds the decimals. A third decimal that is not zero, as in
// -12.345, makes the row unreadable.
TEST(OfxStatements, FiguresTakeACommaOrAPointForTheirDecimals) {
    const struct {
        const char* figure;
        long long cents;  // -1: unreadable
    } cases[] = {
        {"-00000000001500.0000", -150000},
        {"100.000", 10000},
        {"1500,00", 150000},
        {"+8.5", 850},
        {"-12.345", -1},
        {"1.500,00", 150000},
        {"", -1},
        {"dodici", -1},
    };
    for (const auto& c : cases) {
        const Statement statement =
            readStatement(ofxTransaction(std::string("<TRNAMT>") + c.figure));
        ASSERT_EQ(statement.rows.size(), 1u) << c.figure;
        const StatementRow& row = statement.rows[0];
        if (c.cents == -1) {
            EXPECT_EQ(row.kind, RowKind::Unreadable) << c.figure;
            EXPECT_FALSE(row.problem.empty()) << c.figure;
        } else {
            EXPECT_EQ(row.kind, RowKind::Booked) << c.figure << " " << row.problem;
            EXPECT_EQ(row.amount, Amount::fromCents(c.cents)) << c.figure;
        }
    }
}

TEST(OfxStatements, LedgerBalanceIsReadLikeTheFiguresOrNotAtAll) {
    const auto balanceOf = [](const char* figure) {
        // The balance must come from LEDGERBAL; the AVAILBAL of 1.00 must be ignored.
        return readStatement(std::string("<OFX><STMTRS><LEDGERBAL><BALAMT>") + figure +
                             "<DTASOF>20260131</LEDGERBAL><AVAILBAL><BALAMT>1.00</AVAILBAL>"
                             "</STMTRS></OFX>")
            .closingBalance;
    };
    EXPECT_EQ(balanceOf("100.000"), Amount::fromCents(10000));
    EXPECT_EQ(balanceOf("-1500,5"), Amount::fromCents(-150050));
    // Half a cent makes the balance absent, not rounded.
    EXPECT_EQ(balanceOf("100.005"), std::nullopt);
}

TEST(OfxStatements, ATransactionWithoutItsEndTagIsStillOne) {
    // The first STMTTRN is never closed. It ends where the next one starts, so the file gives two
    // rows, not one merged row.
    const Statement statement = readStatement(
        "<OFX><BANKTRANLIST><STMTTRN><DTPOSTED>20260102<TRNAMT>-1.00<NAME>A"
        "<STMTTRN><DTPOSTED>20260103<TRNAMT>-2.00<NAME>B</STMTTRN>"
        "</BANKTRANLIST></OFX>");
    ASSERT_EQ(statement.rows.size(), 2u);
    EXPECT_EQ(statement.rows[0].description, "A");
    EXPECT_EQ(statement.rows[1].amount, Amount::fromCents(-200));
}

TEST(StatementFiles, APdfIsRefusedAtOnce) {
    // Leading blank lines and spaces before %PDF still get the file recognised as a PDF.
    const std::string pdf = "\r\n %PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog >>";
    EXPECT_EQ(detectFormat(pdf), FileFormat::Pdf);
    try {
        readStatement(pdf);
        ADD_FAILURE() << "a PDF was read";
    } catch (const StatementError& error) {
        EXPECT_STREQ(error.what(),
                     "Il file è un PDF:;scaricare dalla banca l'elenco movimenti in Excel o CSV.");
    }
}

TEST(EntryText, OneShortLine) {
    // Fields are trimmed and joined by single spaces, empty ones are skipped, and a newline with
    // its indentation becomes one space.
    EXPECT_EQ(entryText({"20260113", " -12,00 ", "", "CHECK", "AFFITTO\n  GENNAIO"}),
              "20260113 -12,00 CHECK AFFITTO GENNAIO");
    // Cut within a two-byte character: the whole character goes.
    const std::string text = entryText({std::string(119, 'a') + "èèè"});
    // The input is 119 ASCII bytes plus three two-byte characters, 125 bytes in all. The cut drops
    // the first è whole and ends the line with an ellipsis. A line of exactly 120 bytes stays as
    // it is.
    EXPECT_EQ(text, std::string(119, 'a') + "…");
    EXPECT_EQ(entryText({std::string(120, 'b')}), std::string(120, 'b'));
}

TEST(EntryText, ChequeNumberIsItsOneRunOfDigits) {
    const struct {
        const char* written;
        const char* number;
    } cases[] = {
        {" 1000 ", "1000"}, {"0004410", "0004410"}, {"N. 1000", "1000"}, {"12-34", ""}, {"", ""},
        {"ABC", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(chequeNumberOf(c.written), c.number) << c.written;
}

}  // namespace
}  // namespace zup::statements
