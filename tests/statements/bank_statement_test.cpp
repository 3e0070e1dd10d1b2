#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "statements/csv_reader.h"
#include "statements/statement_error.h"
#include "statements/statement_file.h"

namespace zup::statements {
namespace {

using support::Amount;
using support::Date;

std::string fixture(const char* name) {
    return std::string(ZUP_STATEMENT_FIXTURES) + "/" + name;
}

Date day(int y, int m, int d) {
    return *Date::fromYmd(y, m, d);
}

// What a test expects of a row: its kind, dates, amount in cents and description.
struct Expected {
    RowKind kind;
    Date booking;
    Date valueDate;
    long long cents;
    std::string description;
};

void expectRows(const Statement& statement, const std::vector<Expected>& expected) {
    ASSERT_EQ(statement.rows.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const StatementRow& row = statement.rows[i];
        const Expected& e = expected[i];
        SCOPED_TRACE("row " + std::to_string(i) + ": " + row.description);
        EXPECT_EQ(row.kind, e.kind);
        if (e.kind == RowKind::Balance || e.kind == RowKind::Total) continue;
        EXPECT_EQ(row.booking, e.booking);
        EXPECT_EQ(row.valueDate, e.valueDate);
        EXPECT_EQ(row.amount, Amount::fromCents(e.cents));
        EXPECT_EQ(row.description, e.description);
    }
}

constexpr RowKind kBooked = RowKind::Booked;
constexpr RowKind kPending = RowKind::Pending;
constexpr RowKind kBalance = RowKind::Balance;
constexpr RowKind kTotal = RowKind::Total;

TEST(BankStatements, IntesaCsvInIso8859WithHeaderBlockSectionsAndBalances) {
    const Statement statement = readStatementFile(fixture("intesa.csv"));
    EXPECT_EQ(statement.layout, "Intesa Sanpaolo");
    expectRows(statement,
               {{kBalance, {}, {}, 0, ""},
                {kBooked, day(2026, 1, 2), day(2026, 1, 2), -812,
                 "PAGAMENTO POS CAFFÈ ROMA CARTA 1234 DEL 31/12/2025 ORE 10:20"},
                {kBooked, day(2026, 1, 5), day(2026, 1, 2), 185000,
                 "ACCREDITO STIPENDIO GENNAIO ACME SRL"},
                {kBooked, day(2026, 1, 7), day(2026, 1, 7), -25000, "ASSEGNO N. 0012345678"},
                {kBooked, day(2026, 1, 7), day(2026, 1, 7), -5000, "PRELIEVO BANCOMAT"},
                {kBooked, day(2026, 1, 7), day(2026, 1, 7), -5000, "PRELIEVO BANCOMAT"},
                {kBalance, {}, {}, 0, ""},
                {kPending, day(2026, 1, 9), day(2026, 1, 9), -3000, "PAGAMENTO POS SUPERMERCATO"}});
}

TEST(BankStatements, UniCreditWithThousandsAndQuotedDelimiters) {
    const Statement statement = readStatementFile(fixture("unicredit.csv"));
    EXPECT_EQ(statement.layout, "UniCredit");
    expectRows(
        statement,
        {{kBooked, day(2026, 2, 2), day(2026, 2, 1), -427000, "BONIFICO A FAVORE DI ROSSI AFFITTO"},
         {kBooked, day(2026, 2, 3), day(2026, 2, 3), 125050, "ACCREDITO BONIFICO DA ACME"},
         {kBooked, day(2026, 2, 4), day(2026, 2, 4), -1200, "PAGAMENTO; CARTA \"ORO\""}});
}

TEST(BankStatements, BancoPostaDebitsArePositiveFiguresInTheirColumn) {
    const Statement statement = readStatementFile(fixture("bancoposta.csv"));
    EXPECT_EQ(statement.layout, "BancoPosta");
    expectRows(statement,
               {{kBalance, {}, {}, 0, ""},
                {kBooked, day(2026, 3, 2), day(2026, 3, 2), -4520, "PAGAMENTO BOLLETTINO ENEL"},
                {kBooked, day(2026, 3, 4), day(2026, 3, 5), 30000, "VERSAMENTO CONTANTI"},
                {kBalance, {}, {}, 0, ""}});
}

TEST(BankStatements, N26DescribesByPartnerElsePaymentReference) {
    const Statement statement = readStatementFile(fixture("n26.csv"));
    EXPECT_EQ(statement.layout, "N26");
    expectRows(statement, {{kBooked, day(2026, 1, 10), day(2026, 1, 10), -65000, "Łukasz Nowak"},
                           {kBooked, day(2026, 1, 12), day(2026, 1, 13), 2550, "Rimborso spese"}});
}

TEST(BankStatements, RevolutBooksCompletedRowsOnTheirCompletionDayLessTheFee) {
    const Statement statement = readStatementFile(fixture("revolut.csv"));
    EXPECT_EQ(statement.layout, "Revolut");
    expectRows(statement, {{kBooked, day(2026, 1, 4), {}, -2000, "Amazon"},
                           {kBooked, day(2026, 1, 5), {}, -10100, "To Mario Rossi"},
                           {kPending, {}, {}, 0, "Bar Centrale"}});
}

TEST(BankStatements, FormatByContentNotByName) {
    EXPECT_EQ(detectFormat("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1rest"), FileFormat::Xls);
    EXPECT_EQ(detectFormat(std::string("PK\x03\x04", 4) + "rest"), FileFormat::Xlsx);
    EXPECT_EQ(detectFormat("\xEF\xBB\xBF  <html><table>"), FileFormat::Html);
    EXPECT_EQ(detectFormat("<?xml version=\"1.0\"?>\n<Document "
                           "xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\">"),
              FileFormat::Camt);
    EXPECT_EQ(detectFormat("<?xml version=\"1.0\"?><?OFX OFXHEADER=\"200\"?><OFX>"),
              FileFormat::Ofx);
    EXPECT_EQ(detectFormat("OFXHEADER:100\r\nDATA:OFXSGML\r\n"), FileFormat::Ofx);
    EXPECT_EQ(detectFormat("Data;Valuta\n"), FileFormat::Csv);
}

TEST(BankStatements, DelimiterIsNotTheDecimalComma) {
    EXPECT_EQ(csvDelimiter("a;b;c\n1,5;2,5;3\n4,5;5,5;6\n"), ';');
    EXPECT_EQ(csvDelimiter("a,b,c\n1.5,2.5,3\n"), ',');
    EXPECT_EQ(csvDelimiter("a\tb\n1,5\t2\n"), '\t');
}

TEST(BankStatements, RowWithBadFigureIsUnreadableNotSkipped) {
    const Statement statement = readStatement(
        "Data Registrazione;Data valuta;Descrizione;Importo (EUR)\n"
        "02.02.2026;01.02.2026;A;-4.270,00\n"
        "03.02.2026;03.02.2026;B;dodici\n"
        "31.02.2026;03.02.2026;C;1,00\n");
    ASSERT_EQ(statement.rows.size(), 3u);
    EXPECT_EQ(statement.rows[1].kind, RowKind::Unreadable);
    EXPECT_EQ(statement.rows[1].problem, "importo non leggibile: \"dodici\"");
    EXPECT_EQ(statement.rows[2].kind, RowKind::Unreadable);
    EXPECT_EQ(statement.rows[2].problem, "data contabile non leggibile: \"31.02.2026\"");
}

TEST(BankStatements, UnknownOrUnsupportedFilesAreRefusedWithAMessage) {
    const char* refused[] = {
        "Colonna;Altra\n1;2\n",                  // no bank's header
        "\x01\x02\x03\xff\xfe garbage",          // not text at all
        "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 xls",  // a format not read yet
    };
    for (const char* bytes : refused)
        EXPECT_THROW(readStatement(bytes), StatementError) << bytes;
    EXPECT_THROW(readStatementFile(fixture("missing.csv")), StatementError);
}

}  // namespace
}  // namespace zup::statements

namespace zup::statements {
namespace {

TEST(BankStatements, HtmlTableNamedXlsWithEntitiesAndUnclosedCells) {
    const Statement statement = readStatementFile(fixture("tabella_html.xls"));
    EXPECT_EQ(statement.layout, "Intesa Sanpaolo");
    expectRows(
        statement,
        {{kBooked, day(2026, 2, 3), day(2026, 2, 3), -12000, "BONIFICO A BIANCHI & FIGLI"},
         {kBooked, day(2026, 2, 4), day(2026, 2, 5), 100000, "GIROCONTO DA CONTO DEPOSITO"}});
}

TEST(BankStatements, Ofx1SgmlBooksOnDtpostedWithFitidAndDtavail) {
    const Statement statement = readStatementFile(fixture("estratto1.ofx"));
    EXPECT_EQ(statement.layout, "OFX");
    expectRows(
        statement,
        {{kBooked, day(2026, 1, 12), {}, -4230, "SUPERMERCATO CONAD - PAGAMENTO POS"},
         {kBooked, day(2026, 1, 15), day(2026, 1, 16), 150000, "BONIFICO DA ACME S.P.A. & C."}});
    EXPECT_EQ(statement.rows[0].reference, "2026011200001");
}

TEST(BankStatements, Ofx2Xml) {
    const Statement statement = readStatementFile(fixture("estratto2.ofx"));
    expectRows(statement, {{kBooked, day(2026, 2, 3), {}, -999, "Abbonamento musica"}});
    EXPECT_EQ(statement.rows[0].reference, "A-77");
}

TEST(BankStatements, Camt053EntriesWithSignStatusAndRemittance) {
    const Statement statement = readStatementFile(fixture("camt053.xml"));
    EXPECT_EQ(statement.layout, "camt.053");
    expectRows(
        statement,
        {{kBooked, day(2026, 1, 20), day(2026, 1, 19), -25000, "FATTURA 12/2026 FORNITORE ROSSI"},
         {kBooked, day(2026, 1, 21), day(2026, 1, 21), 8000, "RIMBORSO ASSICURAZIONE"},
         {kPending, day(2026, 1, 31), {}, -1500, "COMMISSIONI"}});
    EXPECT_EQ(statement.rows[1].reference, "REF-0002");
}

TEST(BankStatements, XmlDeclaredInASingleByteCodePage) {
    const struct {
        const char* file;
        const char* layout;
        const char* description;
    } cases[] = {
        {"camt053_cp1252.xml", "camt.053", "CAFFÈ €1 – PERCHÉ"},
        {"camt053_latin1.xml", "camt.053", "CAFFÈ SANTÀ N° 3"},
        {"estratto_cp1252.ofx", "OFX", "CAFFÈ €5 – BAR"},
    };
    for (const auto& c : cases) {
        const Statement statement = readStatementFile(fixture(c.file));
        EXPECT_EQ(statement.layout, c.layout) << c.file;
        ASSERT_EQ(statement.rows.size(), 1u) << c.file;
        EXPECT_EQ(statement.rows[0].description, c.description) << c.file;
    }
    // Any other code page expat does not know is refused, not misread.
    EXPECT_THROW(readStatement("<?xml version=\"1.0\" encoding=\"KOI8-R\"?><Document "
                               "xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"/>"),
                 StatementError);
}

TEST(BankStatements, DamagedMarkupIsRefused) {
    const char* damaged[] = {
        "<?xml version=\"1.0\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\">"
        "<BkToCstmrStmt><Stmt><Ntry>",  // cut short
        "<?xml version=\"1.0\"?><Other>camt.053</Other>",
        "OFXHEADER:100\n<OFX><STMTTRN><TRNAMT>1.00",  // a transaction cut short
    };
    for (const char* bytes : damaged)
        EXPECT_THROW(readStatement(bytes), StatementError) << bytes;
}

}  // namespace
}  // namespace zup::statements

namespace zup::statements {
namespace {

TEST(BankStatements, IntesaXlsxOnItsOwnSheetWithRealAndTextDates) {
    const Statement statement = readStatementFile(fixture("intesa.xlsx"));
    EXPECT_EQ(statement.layout, "Intesa Sanpaolo");
    expectRows(statement,
               {{kBooked, day(2026, 1, 13), day(2026, 1, 12), -2350, "PAGAMENTO POS FARMACIA"},
                {kBooked, day(2026, 1, 14), day(2026, 1, 14), 120000, "Bonifico ricevuto"}});
}

TEST(BankStatements, FinecoXlsWithSerialDatesAndAuthorisedRows) {
    const Statement statement = readStatementFile(fixture("fineco.xls"));
    EXPECT_EQ(statement.layout, "Fineco");
    expectRows(statement,
               {{kBooked, day(2026, 1, 8), {}, -1590, "PAGAMENTO VISA DEBIT CAFFE' SPORT"},
                {kBooked, day(2026, 1, 14), {}, 30000, "Bonifico"},
                {kPending, day(2026, 1, 20), {}, -700, "PAGAMENTO ALIMENTARI"}});
}

TEST(BankStatements, BperCheBancaIngAndWeBankExports) {
    const struct {
        const char* file;
        const char* layout;
        std::vector<Expected> rows;
    } cases[] = {
        // Dates written out, and the total under the rows.
        {"bper.xls",
         "BPER Banca",
         {{kBooked, day(2026, 1, 29), day(2026, 1, 29), -6140, "PAGAMENTO UTENZE ENEL"},
          {kBooked, day(2026, 2, 2), day(2026, 2, 1), 180000, "STIPENDIO"},
          {kTotal, {}, {}, 0, ""}}},
        {"chebanca.xlsx",
         "CheBanca!",
         {{kBooked, day(2026, 3, 2), day(2026, 3, 1), -5420, "Pagamento carta SUPERMERCATO"},
          {kBooked, day(2026, 3, 3), day(2026, 3, 3), 100000, "Bonifico in entrata"}}},
        {"ing.xls",
         "ING",
         {{kBooked, day(2026, 3, 9), day(2026, 3, 9), -2399, "AMAZON EU"},
          {kBooked, day(2026, 3, 10), day(2026, 3, 10), 42, "ACCREDITO INTERESSI"}}},
        // An HTML table named ".xls", with a row not booked yet.
        {"webank.xls",
         "WeBank",
         {{kBooked, day(2026, 3, 16), day(2026, 3, 16), -3500, "RICARICA TELEFONICA"},
          {kBooked, day(2026, 3, 17), day(2026, 3, 18), 25000, "BONIFICO DA ROSSI"},
          {kPending, day(2026, 3, 18), {}, -990, "PAGAMENTO POS"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Statement statement = readStatementFile(fixture(c.file));
        EXPECT_EQ(statement.layout, c.layout);
        expectRows(statement, c.rows);
    }
}

TEST(BankStatements, DamagedWorkbooksAreRefused) {
    // A zip that is no workbook, and a workbook cut short.
    std::string zip("PK\x03\x04", 4);
    zip += std::string(100, 'x');
    EXPECT_THROW(readStatement(zip), StatementError);
    std::string workbook;
    {
        std::ifstream in(fixture("intesa.xlsx"), std::ios::binary);
        workbook.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_THROW(readStatement(std::string_view(workbook).substr(0, workbook.size() / 2)),
                 StatementError);
}

}  // namespace
}  // namespace zup::statements
