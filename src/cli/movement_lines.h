#pragma once

#include <array>
#include <ostream>
#include <string>

#include "support/storage/record_view.h"

namespace zup::cli {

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
    std::array<int, 6> fields_{};
    bool found_ = false;
};

}  // namespace zup::cli
