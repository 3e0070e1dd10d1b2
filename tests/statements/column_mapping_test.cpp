/*
 * Covers a statement whose columns match no known bank. readStatementFile throws
 * UnknownLayoutError carrying the cell grid. likelyHeaderRow and mappingOf then turn chosen roles
 * into a ColumnMapping, with the date order and decimal mark taken from the rows. keepMapping
 * stores it in the settings document and mappingsFrom reads it back. Passing those kept mappings
 * to readStatement or readStatementFile reads files with the same captions and still refuses
 * others. ColumnMapping::problem decides which role sets can yield a movement.
 */
#include "statements/column_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statements/statement_file.h"

namespace zup::statements {
namespace {

using support::Amount;
using support::Date;
using Role = ColumnRole;

// ZUP_STATEMENT_FIXTURES is the fixture folder, given to the build as a macro.
std::string fixture(const char* name) {
    return std::string(ZUP_STATEMENT_FIXTURES) + "/" + name;
}

Date day(int y, int m, int d) {
    return *Date::fromYmd(y, m, d);
}

// The card statement's columns: description first, month-first dates, decimal points and the
// money spent as positive figures.
const std::vector<Role> kCardRoles = {Role::Description, Role::Booking, Role::ValueDate,
                                      Role::AmountReversed, Role::Ignored};

// Returns the grid the refusal carries. If the file is read without one, it records a failure and
// returns an empty grid.
CellGrid unknownGrid(const std::string& path) {
    try {
        readStatementFile(path);
    } catch (const UnknownLayoutError& unknown) {
        return unknown.grid();
    }
    ADD_FAILURE() << path << " was read without a mapping";
    return {};
}

TEST(ColumnMapping, OddLayoutIsReadThroughTheMappingTheAccountKept) {
    const CellGrid grid = unknownGrid(fixture("carta_ignota.csv"));
    const std::size_t header = likelyHeaderRow(grid);
    EXPECT_EQ(header, 3u);
    // Words are matched regardless of case and surrounding spaces, and "-" marks a column to
    // ignore.
    ASSERT_EQ(rolesFromWords("descrizione, DATA,valuta,importo-inverso,-"), kCardRoles);
    const ColumnMapping mapping = mappingOf(grid, header, kCardRoles);
    EXPECT_EQ(mapping.dates, DateOrder::MonthFirst);
    EXPECT_EQ(mapping.figures, DecimalMark::Point);

    // Kept in the settings file and read back, beside a line that cannot be read.
    support::IniDocument settings =
        support::IniDocument::parse("[Tracciati]\r\nT0123=DXT;G;,\r\nTBAD=D;X;,\r\n");
    // Neither line already in the document comes back as a mapping. Keeping the same captions
    // twice leaves exactly one.
    keepMapping(settings, mapping);
    keepMapping(settings, mapping);  // the same header again: in place of the first
    // Serialised and parsed again, so the mapping is read from text as it would be from the
    // settings file.
    const auto kept = mappingsFrom(support::IniDocument::parse(settings.serialize()));
    ASSERT_EQ(kept, std::vector<ColumnMapping>{mapping});

    const Statement statement = readStatementFile(fixture("carta_ignota.csv"), kept);
    EXPECT_EQ(statement.layout, "colonne impostate");
    ASSERT_EQ(statement.rows.size(), 3u);
    const struct {
        Date booking, valueDate;
        long long cents;
        const char* description;
    } expected[] = {{day(2026, 3, 2), day(2026, 3, 3), -1250, "PAGAMENTO POS BAR CENTRALE"},
                    {day(2026, 3, 15), day(2026, 3, 16), 4000, "RIMBORSO AMAZON"},
                    {day(2026, 3, 31), Date(), -100200, "CANONE MENSILE"}};
    for (std::size_t i = 0; i < statement.rows.size(); ++i) {
        const StatementRow& row = statement.rows[i];
        EXPECT_EQ(row.kind, RowKind::Booked) << i;
        EXPECT_EQ(row.booking, expected[i].booking) << i;
        EXPECT_EQ(row.valueDate, expected[i].valueDate) << i;
        EXPECT_EQ(row.amount, Amount::fromCents(expected[i].cents)) << i;
        EXPECT_EQ(row.description, expected[i].description) << i;
    }

    // A later export: the same captions written another way, no header block.
    const Statement later = readStatement(
        "causale ;GIORNO;Accredito  il:;Importo;Note;\n"
        "BONIFICO;04/01/2026;04/01/2026;7.00;\n",
        kept);
    // The captions differ in case, spacing and trailing text, yet match the kept mapping. The
    // reversed 7.00 becomes -700 cents.
    ASSERT_EQ(later.rows.size(), 1u);
    EXPECT_EQ(later.rows[0].amount, Amount::fromCents(-700));
    EXPECT_EQ(later.rows[0].booking, day(2026, 4, 1));

    // Other captions are still unknown.
    EXPECT_THROW(readStatement("Causale;Giorno;Importo\nX;04/01/2026;7.00\n", kept),
                 UnknownLayoutError);
}

// Exactly one booking date and a description are needed. The figures come either from one signed
// column (Amount or AmountReversed) or from Debit and Credit, which may appear alone, but never
// from both kinds.
TEST(ColumnMapping, RolesMustBeEnoughToReadAMovement) {
    const struct {
        std::vector<Role> roles;
        bool enough;
    } cases[] = {
        {{Role::Booking, Role::Description, Role::Amount}, true},
        {{Role::Booking, Role::ValueDate, Role::Description, Role::Credit, Role::Debit}, true},
        {{Role::Booking, Role::Description, Role::Debit}, true},
        {{Role::Description, Role::Amount}, false},                                // no date
        {{Role::Booking, Role::Booking, Role::Description, Role::Amount}, false},  // two dates
        {{Role::Booking, Role::Amount}, false},                                    // no description
        {{Role::Booking, Role::Description}, false},                               // no figure
        {{Role::Booking, Role::Description, Role::Amount, Role::Credit}, false},   // both ways
        {{Role::Booking, Role::Description, Role::Amount, Role::AmountReversed}, false},
    };
    for (const auto& c : cases) {
        ColumnMapping mapping;
        mapping.roles = c.roles;
        // On failure, the problem's text is printed beside the case.
        EXPECT_EQ(!mapping.problem().has_value(), c.enough) << mapping.problem().value_or("");
    }
    EXPECT_FALSE(rolesFromWords("data,importo,saldo"));
    EXPECT_FALSE(rolesFromWords(""));
}

}  // namespace
}  // namespace zup::statements
