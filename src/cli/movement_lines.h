#pragma once

#include <array>
#include <cstddef>
#include <ostream>
#include <string>

#include "support/storage/record_view.h"
#include "support/storage/work_area.h"

namespace zup::cli {

// The positions of the fields a movement's line shows: date, amount, value date, category,
// cheque, note.
using LineFields = std::array<int, 6>;
LineFields lineFields(const support::RecordView& movement);

// The lines "elenco" prints, one per movement, fields separated by a tab: date, amount, value
// date, category, cheque, note. The fields are looked up once, and the text goes out in large
// writes (the rest when the object goes).
class MovementLines {
  public:
    explicit MovementLines(std::ostream& out) : out_(out) {}
    ~MovementLines() { flush(); }
    MovementLines(const MovementLines&) = delete;
    MovementLines& operator=(const MovementLines&) = delete;

    void add(const support::RecordView& movement);
    void flush();

  private:
    std::ostream& out_;
    std::string buffer_;
    LineFields fields_{};
    bool found_ = false;
};

// The lines of the records the walk of `area` meets from its top, in that order, leaving the
// pointer at its end. A million lines take longer to format than to read: the walk is taken a
// round at a time, while the round's records are still in the cache, and the round formatted
// in parts that run side by side, then written whole. `linesPerPart` is how many lines a part
// formats in a round.
void printMovementLines(support::WorkArea& area, std::ostream& out,
                        std::size_t linesPerPart = std::size_t{1} << 13);

}  // namespace zup::cli
