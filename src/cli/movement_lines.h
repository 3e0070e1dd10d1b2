#pragma once

#include <array>
#include <cstddef>
#include <ostream>

#include "support/storage/record_view.h"
#include "support/storage/work_area.h"

namespace zup::cli {

// The line "elenco" prints for one movement, fields separated by a tab: date, amount, value
// date, category, cheque, note. The fields are looked up once, in any record of the table.
class MovementLine {
  public:
    explicit MovementLine(const support::RecordView& anyRecord);

    // The bytes of the longest line the table's fields can give.
    std::size_t longest() const { return longest_; }
    // Writes the line at `at`, which has room for the longest; the end of what was written.
    // Throws when the movement cannot be read.
    char* write(char* at, const support::RecordView& movement) const;

  private:
    std::array<int, 6> fields_{};
    std::size_t longest_ = 0;
};

// Prints the line of each movement a walk of `area` from the top meets, in that order. The
// lines are made side by side, a window of rows at a time, and go out in large writes; when a
// movement cannot be read, the lines before it are printed and its error is thrown.
void printMovements(support::WorkArea& area, std::ostream& out);

}  // namespace zup::cli
