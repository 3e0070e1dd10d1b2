#pragma once

#include <cstdint>

#include "statements/statement_error.h"

namespace zup::statements {

// What one statement file may make the program hold while it is read: far above any real
// statement (a bank's export of 100,000 rows is a few hundred thousand cells and a few tens of
// megabytes of text), far below what a small hostile file could otherwise make it allocate.
inline constexpr std::uint64_t kMostCells = 4'000'000;
inline constexpr std::uint64_t kMostTextBytes = 128ull * 1024 * 1024;

inline constexpr const char* kTooLargeMessage =
    "Il foglio di lavoro è troppo grande per un estratto conto.";

// Counts the cells and the bytes of text a reader keeps, and stops the reading with
// kTooLargeMessage before they pass the limits.
class ReadingBudget {
  public:
    void cells(std::uint64_t count) {
        cells_ += count;
        if (cells_ > kMostCells) throw StatementError(kTooLargeMessage);
    }
    void text(std::uint64_t bytes) {
        text_ += bytes;
        if (text_ > kMostTextBytes) throw StatementError(kTooLargeMessage);
    }

  private:
    std::uint64_t cells_ = 0, text_ = 0;
};

}  // namespace zup::statements
