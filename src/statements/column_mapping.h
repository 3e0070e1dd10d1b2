#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "statements/cell_grid.h"
#include "statements/cell_values.h"
#include "support/ini_file.h"

namespace zup::statements {

// What a column of a statement holds, as the user says for a file no bank layout fits.
enum class ColumnRole {
    Ignored,
    Booking,         // the booking date
    ValueDate,       // the value date
    Description,     // several: the first one not empty describes the row
    Amount,          // a signed figure, positive for money in
    AmountReversed,  // a signed figure, positive for money out
    Credit,          // money in...
    Debit,           // ...and out in two columns: the column gives the sign
    Status,          // booked or pending ("Autorizzato", "PENDING"...)
    Fee              // taken off the amount
};

// How to read a statement by the columns under its header row: the rows below it are the
// movements. It is kept per account and found again by the captions of that header row, or, for
// a file without one, by what its first row holds.
struct ColumnMapping {
    std::string headerKey{};          // headerKey() of the header row, or shapeKey() of the first
    std::vector<ColumnRole> roles{};  // one per column, from the first; missing ones ignored
    DateOrder dates = DateOrder::DayFirst;
    DecimalMark figures = DecimalMark::Comma;

    ColumnRole roleOf(std::size_t column) const;
    // Whether the file has no caption row: its movements start at its first row.
    bool headerless() const;
    // What the roles lack to read a movement, in the user's words; nothing when they are enough.
    std::optional<std::string> problem() const;
    bool operator==(const ColumnMapping&) const = default;
};

// A header row as mappings know it: its captions compared without regard to case, blanks or a
// final colon, empty cells at its end ignored.
std::string headerKey(const CellRow& row);

// A file's first row as a mapping without captions knows it: how many cells it has and which
// hold a date, a figure or words.
std::string shapeKey(const CellRow& row);

// The row of the grid with the mapping's header, among the first rows.
std::optional<std::size_t> headerRowOf(const CellGrid& grid, const ColumnMapping& mapping);
// The row where the mapping's movements start: under its header row, or the first row of a file
// without one whose first row has the shape the mapping was made on. Nothing when the grid is
// not such a file.
std::optional<std::size_t> firstRowOf(const CellGrid& grid, const ColumnMapping& mapping);

// A file without a caption row: its movements start at its first row.
inline constexpr std::size_t kNoHeaderRow = static_cast<std::size_t>(-1);

// The row most likely to be the header: the first one of several cells, no date among them,
// over a row with a date and a figure. kNoHeaderRow when the first row already holds a date and
// a figure; the first row when no row is.
std::size_t likelyHeaderRow(const CellGrid& grid);

// The mapping of the grid's header row `headerRow` (kNoHeaderRow: none) with those roles, with
// the date order and decimal mark the rows under it use.
ColumnMapping mappingOf(const CellGrid& grid, std::size_t headerRow, std::vector<ColumnRole> roles);

// The roles of the command line's "--colonne": one word per column, separated by commas
// ("data,valuta,descrizione,importo"; "-" for a column to ignore). Nothing for an unknown word.
std::optional<std::vector<ColumnRole>> rolesFromWords(std::string_view words);
// The word of a role on the command line.
const char* roleWord(ColumnRole role);

// The mappings kept in section "Tracciati" of the account's settings file: one key per header
// ("T" and its hash), its value "<role letters>;<G or M>;<decimal mark>". Lines that cannot be
// read are left out.
std::vector<ColumnMapping> mappingsFrom(const support::IniDocument& settings);
// Keeps a mapping, in place of the one with the same header if any.
void keepMapping(support::IniDocument& settings, const ColumnMapping& mapping);

inline constexpr const char* kMappingSection = "Tracciati";

// The number of rows a header may be below the top of a sheet: the account information banks
// put above it is short.
inline constexpr std::size_t kHeaderSearchRows = 100;

}  // namespace zup::statements
