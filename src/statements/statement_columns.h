#pragma once

#include <vector>

namespace zup::statements {

inline constexpr int kNoColumn = -1;

// Where a sheet keeps each part of a movement, by column number from 0; kNoColumn for a part
// the sheet lacks.
struct StatementColumns {
    int booking = kNoColumn, valueDate = kNoColumn;
    int amount = kNoColumn;                     // a signed figure...
    int credit = kNoColumn, debit = kNoColumn;  // ...or money in and out in two columns
    int fee = kNoColumn;                        // taken off the amount
    int status = kNoColumn;                     // booked or pending
    int currency = kNoColumn;                   // the row's currency code
    std::vector<int> descriptions{};            // the first one not empty describes the row
    bool reversed = false;                      // the amount column is positive for money out
};

}  // namespace zup::statements
