#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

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

// The lines of the records `recnos` of `area`, in that order. A million lines take longer to
// format than to read: they are formatted a round at a time, the round cut into parts that run
// side by side, and each round written whole before the next.
// `linesPerPart` is how many lines a part formats in a round.
void printMovementLines(support::WorkArea& area, const std::vector<std::uint32_t>& recnos,
                        std::ostream& out, std::size_t linesPerPart = std::size_t{1} << 14);

}  // namespace zup::cli
