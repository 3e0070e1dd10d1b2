/*
 * Checks how statement files are turned into rows. Fixture exports go through readStatementFile
 * and are compared row by row with `Expected` records by expectRows. Caption and header
 * recognition is tested on small in-memory CellGrids through captionMeaning and recogniseHeader.
 * When no caption row is found, a hand-made ColumnMapping from mappingOf is passed to
 * statementFromGrid and later to readStatementFile. UTF-16 inputs are built from UTF-8 text by
 * utf16Of and given to readStatement.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "statements/caption_roles.h"
#include "statements/column_mapping.h"
#include "statements/grid_statement.h"
#include "statements/header_recognition.h"
#include "statements/statement_error.h"
#include "statements/statement_file.h"

namespace zup::statements {
namespace {

using support::Amount;
using support::Date;

// The directory comes from the compile-time ZUP_STATEMENT_FIXTURES definition, so fixture files
// are found wherever the test runs from.
std::string fixture(const std::string& name) {
    return std::string(ZUP_STATEMENT_FIXTURES) + "/" + name;
}

// The optional from Date::fromYmd is dereferenced unchecked, so callers must pass a real calendar
// date.
Date day(int y, int m, int d) {
    return *Date::fromYmd(y, m, d);
}

// What a test expects of a row: its kind, dates, amount in cents and description; the dates,
// amount and description only for the rows that are read.
struct Expected {
    RowKind kind;
    Date booking{};
    Date valueDate{};
    // Whole cents with the sign of the movement: -1590 is a payment of 15,90.
    long long cents = 0;
    std::string description{};
};

void expectRows(const Statement& statement, const std::vector<Expected>& expected) {
    // The sizes are asserted first so the loop below never indexes past either vector; a failed
    // ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(statement.rows.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const StatementRow& row = statement.rows[i];
        const Expected& e = expected[i];
        // Every failure below is tagged with the row index and the raw text of the file line.
        SCOPED_TRACE("row " + std::to_string(i) + ": " + row.text);
        EXPECT_EQ(row.kind, e.kind) << row.problem;
        // For Pending, Balance, Total, OtherCurrency and Unreadable rows only the kind is
        // compared, which is why cases list them as a bare kind.
        if (e.kind != RowKind::Booked && e.kind != RowKind::ZeroAmount) continue;
        EXPECT_EQ(row.booking, e.booking);
        EXPECT_EQ(row.valueDate, e.valueDate);
        EXPECT_EQ(row.amount, Amount::fromCents(e.cents));
        EXPECT_EQ(row.description, e.description);
    }
}

// Short aliases keep each row of the case table on one line.
constexpr RowKind kBooked = RowKind::Booked;
constexpr RowKind kPending = RowKind::Pending;
constexpr RowKind kBalance = RowKind::Balance;
constexpr RowKind kTotal = RowKind::Total;
constexpr RowKind kZero = RowKind::ZeroAmount;

// `layout` is either a bank's name or kRecognisedLayoutName, the name given to a file read by its
// captions alone.
struct LayoutCase {
    const char* file;
    const char* layout;
    std::vector<Expected> rows;
};

// Exports of Italian and foreign banks as they write them today, each read by the meaning of
// its captions, none by a layout of its own.
const std::vector<LayoutCase>& layoutCases() {
    // Built once, on the first call, and shared by every later call.
    static const std::vector<LayoutCase> cases = {
        {"layout_fineco.csv",
         kRecognisedLayoutName,
         {{kBooked, day(2026, 1, 8), day(2026, 1, 8), -1590, "PAGAMENTO VISA DEBIT CAFFE SPORT"},
          {kBooked, day(2026, 1, 9), day(2026, 1, 9), 130000, "BONIFICO DA ACME SRL STIPENDIO"}}},
        {"layout_fineco_2024.xlsx",
         "Fineco",
         {{kBooked, day(2026, 1, 13), day(2026, 1, 12), -4210, "PAGAMENTO BOLLETTA GAS"},
          {kBooked, day(2026, 1, 14), day(2026, 1, 14), 95000, "Bonifico"}}},
        {"layout_ing_elenco.xlsx",
         kRecognisedLayoutName,
         {{kBooked, day(2026, 3, 5), day(2026, 3, 5), -1850, "FARMACIA SAN MARCO"},
          {kBooked, day(2026, 3, 6), day(2026, 3, 4), 7500, "Bonifico ricevuto"}}},
        {"layout_intesa_app.csv",
         "Intesa Sanpaolo",
         {{kBooked, day(2026, 2, 12), {}, -2350, "PAGAMENTO POS FARMACIA CENTRALE"},
          {kBooked, day(2026, 2, 13), {}, 25000, "BONIFICO DA MARIO ROSSI"},
          {kPending}}},
        {"layout_ing_arancio.csv",
         "ING",
         {{kBooked, day(2026, 3, 2), day(2026, 3, 2), -4500, "ESSELUNGA MILANO"},
          {kBooked, day(2026, 3, 3), day(2026, 3, 1), 185000, "ACME SRL"},
          {kZero, day(2026, 3, 4), day(2026, 3, 4), 0, "COMMISSIONI"}}},
        {"layout_ing_carta.csv",
         kRecognisedLayoutName,
         {{kBooked, day(2026, 3, 2), {}, -6400, "RISTORANTE DA MARIO"},
          {kBooked, day(2026, 3, 3), {}, 1250, "RIMBORSO NEGOZIO"}}},
        {"layout_bper.csv",
         "BPER Banca",
         {{kBooked, day(2026, 1, 29), day(2026, 1, 29), -6140, "PAGAMENTO UTENZE ENEL"},
          {kBooked, day(2026, 2, 2), day(2026, 2, 1), 180000, "STIPENDIO"},
          {kPending}}},
        {"layout_unicredit_two_rows.csv",
         kRecognisedLayoutName,
         {{kBooked, day(2026, 2, 2), day(2026, 2, 1), -427000, "BONIFICO A FAVORE DI ROSSI"},
          {kBooked, day(2026, 2, 3), day(2026, 2, 3), 125050, "ACCREDITO BONIFICO DA ACME"}}},
        {"layout_revolut_it.csv",
         "Revolut",
         {{kBooked, day(2026, 1, 4), {}, -2000, "Amazon"},
          {kBooked, day(2026, 1, 5), {}, -10100, "A Mario Rossi"},
          {kPending},
          {kZero, day(2026, 1, 7), {}, 0, "temporary Hold"}}},
        {"layout_revolut_de.csv",
         kRecognisedLayoutName,
         {{kBooked, day(2026, 1, 4), {}, -2000, "Edeka"},
          {kBooked, day(2026, 1, 5), {}, 5000, "Von Anna"},
          {RowKind::OtherCurrency}}},
        {"layout_revolut_business.csv",
         kRecognisedLayoutName,
         {{kBooked, day(2026, 1, 11), {}, -2000, "Cloud hosting"},
          {kBooked, day(2026, 1, 12), {}, -50000, "To supplier"},
          {kPending}}},
        {"layout_satispay.csv",
         kRecognisedLayoutName,
         {{kBooked, day(2024, 7, 24), {}, -120, "Bar Roma"},
          {kBooked, day(2024, 7, 25), {}, 1500, "Mario Rossi"}}},
        {"layout_paypal.csv",
         kRecognisedLayoutName,
         {{kBooked, day(2026, 1, 5), {}, -3000, "Negozio Online"},
          {kBooked, day(2026, 1, 7), {}, 9625, "Anna Bianchi"},
          {kPending}}},
        {"layout_balance_rows.csv",
         kRecognisedLayoutName,
         {{kBooked, day(2018, 1, 2), day(2018, 1, 2), -4520, "PAGAMENTO BOLLETTINO"},
          {kBooked, day(2018, 1, 15), day(2018, 1, 15), 120000, "STIPENDIO SALDO FATTURA 12"},
          {kBalance},
          {kTotal},
          {kBalance},
          {kTotal}}},
        {"layout_intesa_lista.csv",
         "Intesa Sanpaolo",
         {{kBalance},
          {kBooked, day(2026, 1, 10), day(2026, 1, 10), 49093, "BONIFICO DA ACME"},
          {kBalance}}},
        {"layout_n26_decimals.csv",
         "N26",
         {{kBooked, day(2026, 1, 10), day(2026, 1, 10), 37483, "Mario Rossi"},
          {kBooked, day(2026, 1, 11), day(2026, 1, 11), -2500, "Direct Debit"},
          {RowKind::Unreadable}}},
    };
    return cases;
}

TEST(StatementLayouts, EachExportReadByTheMeaningOfItsCaptions) {
    for (const LayoutCase& c : layoutCases()) {
        SCOPED_TRACE(c.file);
        const Statement statement = readStatementFile(fixture(c.file));
        // SCOPED_TRACE above puts the file name on every failure, since all cases run in one test.
        EXPECT_EQ(statement.layout, c.layout);
        expectRows(statement, c.rows);
    }
}

TEST(StatementLayouts, ABalanceIsReadWithItsOwnSignWhateverItsColumn) {
    // Intesa writes its positive balances in the column of money out.
    EXPECT_EQ(readStatementFile(fixture("layout_intesa_lista.csv")).closingBalance,
              Amount::fromCents(3649093));
    // In this file the balance rows are mixed with Total rows, yet the closing balance is read as
    // a positive amount.
    EXPECT_EQ(readStatementFile(fixture("layout_balance_rows.csv")).closingBalance,
              Amount::fromCents(2835905));
}

TEST(StatementLayouts, TheIbanOfTheHeaderBlockAndTheCurrencyOfTheRows) {
    // The IBAN comes from the block above the caption row, and the statement's currency stays
    // empty when nothing names one.
    const Statement intesa = readStatementFile(fixture("layout_intesa_lista.csv"));
    EXPECT_EQ(intesa.iban, "IT60X0542811101000000123456");
    EXPECT_EQ(intesa.currency, "");
    const Statement revolut = readStatementFile(fixture("layout_revolut_de.csv"));
    // The statement takes EUR, while row 2, the OtherCurrency row of the layout table, keeps its
    // own CHF.
    EXPECT_EQ(revolut.currency, "EUR");
    EXPECT_EQ(revolut.rows[2].currency, "CHF");
}

TEST(StatementLayouts, ARowThatCannotBeReadSaysWhyAndShowsItsText) {
    const Statement statement = readStatementFile(fixture("layout_n26_decimals.csv"));
    const StatementRow& row = statement.rows[2];
    EXPECT_EQ(row.problem, "importo con frazioni di centesimo: \"-1.005000000\"");
    EXPECT_EQ(row.line, 4);
    // Only the start of the raw text is compared, enough to show it is the line as written in the
    // file.
    EXPECT_EQ(row.text.substr(0, 38), "2026-01-12;2026-01-12;Kiosk;;MasterCar");
}

struct CaptionCase {
    const char* caption;
    CaptionRole role;
};

TEST(StatementLayouts, CaptionsInTheirManyWritings) {
    // "Valuta" alone is ambiguous and gets ValueOrCurrency; a bare "EUR" caption names an amount
    // column; "Categoria" and "Giorno" have no meaning.
    const CaptionCase cases[] = {
        {"Data_Operazione", CaptionRole::Booking},
        {"DATA CONTABILE:", CaptionRole::Booking},
        {"Date completed (UTC)", CaptionRole::Booking},
        {"Buchungsdatum", CaptionRole::Booking},
        {"Data Valuta", CaptionRole::ValueDate},
        {"Valuta", CaptionRole::ValueOrCurrency},
        {"Importo in Euro", CaptionRole::Amount},
        {"Importo (EUR)", CaptionRole::Amount},
        {"Amount (EUR)", CaptionRole::Amount},
        {"EUR", CaptionRole::Amount},
        {"Descrizione_Completa", CaptionRole::Description},
        {"Causale / Descrizione", CaptionRole::Description},
        {"Entrate", CaptionRole::Credit},
        {"Paid in", CaptionRole::Credit},
        {"USCITE", CaptionRole::Debit},
        {"Gebühr", CaptionRole::Fee},
        {"Costo", CaptionRole::Fee},
        {"Währung", CaptionRole::Currency},
        {"Contabilizzazione", CaptionRole::Status},
        {"Saldo", CaptionRole::Balance},
        {"Categoria", CaptionRole::None},
        {"Giorno", CaptionRole::None},
    };
    for (const CaptionCase& c : cases)
        EXPECT_EQ(captionMeaning(c.caption).role, c.role) << c.caption;
}

// The same "Valuta" caption is settled by the cell under it: a date makes column 1 the value date,
// a code like "EUR" makes it the currency.
TEST(StatementLayouts, ValutaIsTheValueDateOrTheCurrencyByWhatItHolds) {
    const CellGrid dates = {{"Data", "Valuta", "Descrizione", "Importo"},
                            {"02/01/2026", "03/01/2026", "BONIFICO", "10,00"}};
    const CellGrid codes = {{"Data", "Valuta", "Descrizione", "Importo"},
                            {"02/01/2026", "EUR", "BONIFICO", "10,00"}};
    const auto byDates = recogniseHeader(dates);
    const auto byCodes = recogniseHeader(codes);
    ASSERT_TRUE(byDates && byCodes);
    EXPECT_EQ(byDates->columns.valueDate, 1);
    EXPECT_EQ(byDates->columns.currency, kNoColumn);
    EXPECT_EQ(byCodes->columns.valueDate, kNoColumn);
    EXPECT_EQ(byCodes->columns.currency, 1);
}

TEST(StatementLayouts, AHeaderNeedsADateAnAmountAndADescription) {
    // Each grid lacks one of the three needed meanings: no recognised date, no amount, no
    // description.
    const CellGrid cases[] = {
        {{"Causale", "Giorno", "Accredito il", "Importo", "Note"},
         {"POS", "03/02/2026", "03/03/2026", "12.50", "x"}},
        {{"Data", "Descrizione", "Categoria"}, {"03/02/2026", "POS", "Casa"}},
        {{"Data", "Importo", "Saldo"}, {"03/02/2026", "-12,00", "100,00"}},
    };
    for (const CellGrid& grid : cases) {
        // Streaming the first two captions names the failing grid in the message.
        EXPECT_FALSE(recogniseHeader(grid)) << grid[0][0] << ";" << grid[0][1];
        EXPECT_THROW(statementFromGrid(grid), StatementError);
    }
}

TEST(StatementLayouts, AFileWithoutCaptionsKeepsItsFirstMovement) {
    // A file with no caption row must throw UnknownLayoutError carrying its grid; returning
    // normally fails the test.
    try {
        readStatementFile(fixture("layout_no_captions.csv"));
        FAIL() << "a file without captions has no layout of its own";
    } catch (const UnknownLayoutError& unknown) {
        const CellGrid& grid = unknown.grid();
        ASSERT_EQ(likelyHeaderRow(grid), kNoHeaderRow);
        // The roles are given in the file's column order, and kNoHeaderRow makes the first line
        // read as a movement.
        const ColumnMapping mapping = mappingOf(grid, kNoHeaderRow,
                                                {ColumnRole::Booking, ColumnRole::ValueDate,
                                                 ColumnRole::Description, ColumnRole::Amount});
        EXPECT_TRUE(mapping.headerless());
        const Statement statement = statementFromGrid(grid, mapping);
        expectRows(statement,
                   {{kBooked, day(2026, 3, 2), day(2026, 3, 2), -350, "PAGAMENTO POS BAR"},
                    {kBooked, day(2026, 3, 3), day(2026, 3, 3), 10000, "BONIFICO"}});
        // The mapping is found again for the next file of that shape, not for another.
        EXPECT_EQ(readStatementFile(fixture("layout_no_captions.csv"), {mapping}).rows.size(), 2u);
        // A stored mapping is tried only on files of its shape, so a file of another shape still
        // throws.
        EXPECT_THROW(readStatementFile(fixture("carta_ignota.csv"), {mapping}), UnknownLayoutError);
    }
}

// UTF-8 text as UTF-16 with its byte order mark, in either byte order.
std::string utf16Of(std::string_view utf8, bool littleEndian) {
    // The byte order mark comes first: FF FE for little-endian, FE FF for big-endian.
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        // The sequence length is read from the lead byte alone, so the input must be well-formed
        // UTF-8.
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload bits: for "è" (C3 A8) it is 0x03, then (0x03 <<
        // 6) | 0x28 gives 0xE8.
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int i = 1; i < length; ++i)
            c = c << 6 | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
        at += static_cast<std::size_t>(length);
        std::u16string units;
        // Code points below 0x10000 take one unit; above, a surrogate pair: U+1F600 minus 0x10000
        // is 0xF600, giving D83D and DE00.
        if (c < 0x10000)
            units += static_cast<char16_t>(c);
        else
            units += {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                      static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
        for (const char16_t unit : units) {
            // Each 16-bit unit is split into its two bytes, written in the chosen order.
            const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
            bytes += littleEndian ? low : high;
            bytes += littleEndian ? high : low;
        }
    }
    return bytes;
}

TEST(StatementLayouts, UnicodeTextOfASpreadsheetIsRead) {
    // "Testo Unicode": UTF-16, little-endian, with its byte order mark, tab separated.
    const std::string bytes =
        utf16Of("Data\tDescrizione\tImporto\r\n02/01/2026\tCaff\u00e8 \U0001F600\t-1,20\r\n", true);
    expectRows(readStatement(bytes),
               {{kBooked, day(2026, 1, 2), {}, -120, "Caff\u00e8 \U0001F600"}});
}

// XML statements saved as UTF-16 by the bank's or the user's program read as their UTF-8 selves,
// whatever their declaration says.
TEST(StatementLayouts, XmlStatementsInUtf16AreRead) {
    for (const char* name : {"camt053.xml", "estratto2.ofx"}) {
        std::ifstream in(fixture(name), std::ios::binary);
        // The UTF-8 original is read first and serves as the reference for both UTF-16 copies.
        std::string utf8{std::istreambuf_iterator<char>(in), {}};
        const Statement expected = readStatement(utf8);
        ASSERT_FALSE(expected.rows.empty()) << name;
        const auto declared = utf8.find("encoding=\"UTF-8\"");
        ASSERT_NE(declared, std::string::npos) << name;
        // Sixteen is the length of `encoding="UTF-8"`; the new declaration uses single quotes and
        // names UTF-16.
        utf8.replace(declared, 16, "encoding='UTF-16'");
        // Both byte orders must give the same layout, row count, amounts, descriptions and booking
        // dates as the UTF-8 file.
        for (const bool littleEndian : {true, false}) {
            const Statement read = readStatement(utf16Of(utf8, littleEndian));
            EXPECT_EQ(read.layout, expected.layout) << name;
            ASSERT_EQ(read.rows.size(), expected.rows.size()) << name;
            for (std::size_t i = 0; i < read.rows.size(); ++i) {
                EXPECT_EQ(read.rows[i].amount, expected.rows[i].amount) << name;
                EXPECT_EQ(read.rows[i].description, expected.rows[i].description) << name;
                EXPECT_EQ(read.rows[i].booking, expected.rows[i].booking) << name;
            }
        }
    }
}

TEST(StatementLayouts, StatusAndFeeColumnsOfAMapping) {
    // Captions such as "Giorno" have no known meaning, so the roles come from words given by the
    // user instead.
    const CellGrid grid = {
        {"Giorno", "Testo", "Cifra", "Spese", "Esito"},
        {"03/02/2026", "POS BAR", "-12,00", "0,50", "OK"},
        {"04/02/2026", "POS CINEMA", "-9,00", "0,00", "NON CONTABILIZZATO"},
        {"05/02/2026", "Disponibilita al 05/02/2026", "300,00", "", ""},
    };
    const ColumnMapping mapping =
        mappingOf(grid, 0, *rolesFromWords("data,descrizione,importo,commissione,stato"));
    EXPECT_FALSE(mapping.problem());
    // The fee is counted with the payment, so -12,00 with 0,50 in fees gives -1250 cents; "NON
    // CONTABILIZZATO" marks a pending row and the "Disponibilita" line a balance.
    expectRows(statementFromGrid(grid, mapping),
               {{kBooked, day(2026, 2, 3), {}, -1250, "POS BAR"}, {kPending}, {kBalance}});
}

}  // namespace
}  // namespace zup::statements
