#pragma once

#include <array>
#include <ostream>
#include <string>

#include "support/storage/record_view.h"
#include "support/storage/work_area.h"

namespace zup::cli {

// The line "elenco" prints for one movement, fields separated by a tab: date, amount, value
// date, category, cheque, note. The fields are looked up once, in any record of the table.
class MovementLine {
  public:
    explicit MovementLine(const support::RecordView& anyRecord);

    // Appends the whole line, or nothing when the movement cannot be read.
    void append(std::string& out, const support::RecordView& movement) const;

  private:
    std::array<int, 6> fields_{};
};

// Prints the line of each movement a walk of `area` from the top meets, in that order. The
// lines are made side by side, a window of rows at a time, and go out in large writes; when a
// movement cannot be read, the lines before it are printed and its error is thrown.
void printMovements(support::WorkArea& area, std::ostream& out);

}  // namespace zup::cli
