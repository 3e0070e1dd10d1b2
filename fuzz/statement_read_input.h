#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "statements/column_mapping.h"
#include "statements/statement_file.h"

namespace zup::fuzzing {

// Columns a user may give a file no bank layout fits: by date, text and one signed figure, by
// money in and out, with status and fee columns, and in an order no bank uses.
inline std::vector<statements::ColumnRole> userRoles(std::string_view bytes) {
    using enum statements::ColumnRole;
    static const std::array<std::vector<statements::ColumnRole>, 4> choices{{
        {Booking, Description, Amount},
        {Booking, ValueDate, Description, Credit, Debit},
        {ValueDate, Booking, AmountReversed, Description, Status, Fee},
        {Description, Ignored, Debit, Credit, Booking, Amount},
    }};
    // The file's last byte picks them, so that mutating it tries each on the same rows.
    const unsigned char last = bytes.empty() ? 0 : static_cast<unsigned char>(bytes.back());
    return choices[last % choices.size()];
}

// Reads `bytes` as an import reads a statement file: by the bank layout it fits; a file of rows
// that none fits is read again under the columns a user gives it, as the column dialog and
// "--colonne" do, and as the next import does with that mapping kept by the account. A file
// that cannot be read must say so with a StatementError; anything else escapes.
inline void readStatementBytes(std::string_view bytes) {
    try {
        statements::readStatement(bytes);
    } catch (const statements::UnknownLayoutError& unknown) {
        const statements::CellGrid& grid = unknown.grid();
        const statements::ColumnMapping mapping =
            statements::mappingOf(grid, statements::likelyHeaderRow(grid), userRoles(bytes));
        if (mapping.problem()) return;  // the dialog would not accept these columns
        statements::readStatement(bytes, {mapping});
    }
}

}  // namespace zup::fuzzing
