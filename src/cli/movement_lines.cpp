#include "cli/movement_lines.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "support/storage/record_check.h"
#include "support/text.h"
#include "support/text_codec.h"

namespace zup::cli {

namespace {

// Rows each part makes in one window, written before the next: about a megabyte of text, which
// the cache still holds. Larger parts spill into fresh pages; smaller ones start more threads
// than they save.
constexpr std::size_t kRowsPerPart = std::size_t{1} << 14;
// The first part's lines go out in writes of this size as they are made: nothing comes before
// them, and a small buffer stays in the cache where a big one would be fresh pages to fault in.
constexpr std::size_t kWriteSize = std::size_t{1} << 16;
// Room for a date or an amount however it reads ("GG/MM/AAAA", or the digits of any amount).
constexpr std::size_t kDateRoom = 16;
constexpr std::size_t kAmountRoom = 32;

char* copy(char* at, std::string_view bytes) {
    std::memcpy(at, bytes.data(), bytes.size());
    return at + bytes.size();
}

// A real day stored as "AAAAMMGG" prints as "GG/MM/AAAA" by moving its digits; anything else
// goes through the date, which refuses a damaged one.
char* writeDate(char* at, const support::RecordView& movement, int field) {
    const std::string_view stored = movement.text(field);
    if (stored.size() == 8 && stored[0] != ' ' && support::storage::validDate(stored)) {
        const char text[] = {stored[6], stored[7], '/',       stored[4], stored[5],
                             '/',       stored[0], stored[1], stored[2], stored[3]};
        return copy(at, {text, sizeof text});
    }
    std::string text;
    if (const support::Date date = movement.date(field); !date.isEmpty()) date.appendText(text);
    return copy(at, std::string_view(text).substr(0, kDateRoom));
}

bool allDigits(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An amount stored as the program writes it ("  -1234.50": no leading zero, two decimals, no
// negative zero) prints as its own bytes; anything else goes through the amount.
char* writeAmount(char* at, const support::RecordView& movement, int field) {
    const std::string_view stored = movement.text(field);
    const std::size_t from = std::min(stored.find_first_not_of(' '), stored.size());
    const std::string_view shown = stored.substr(from);
    const std::size_t sign = !shown.empty() && shown[0] == '-' ? 1 : 0;
    const std::size_t point = shown.size() >= sign + 4 ? shown.size() - 3 : 0;
    const std::string_view whole = shown.substr(sign, point - sign);
    if (point != 0 && shown[point] == '.' && allDigits(whole) &&
        allDigits(shown.substr(point + 1)) && (whole.size() == 1 || whole[0] != '0') &&
        !(sign && shown == "-0.00"))
        return copy(at, shown);
    std::string text;
    movement.amount(field).appendPlainText(text);
    return copy(at, std::string_view(text).substr(0, kAmountRoom));
}

char* writeText(char* at, std::string_view bytes) {
    return support::writeCp1252AsUtf8(at, support::trimRight(bytes));
}

}  // namespace

MovementLine::MovementLine(const support::RecordView& anyRecord)
    : fields_{anyRecord.require("DATA"),    anyRecord.require("IMPORTO"),
              anyRecord.require("VALUTA"),  anyRecord.require("CAUSALE"),
              anyRecord.require("ASSEGNO"), anyRecord.require("NOTE")} {
    const auto width = [&](int field) { return anyRecord.text(fields_[field]).size(); };
    longest_ = 2 * kDateRoom + std::max(kAmountRoom, width(1)) +
               3 * (width(3) + width(4) + width(5)) + 6;  // five tabs and the line's end
}

char* MovementLine::write(char* at, const support::RecordView& movement) const {
    at = writeDate(at, movement, fields_[0]);
    *at++ = '\t';
    at = writeAmount(at, movement, fields_[1]);
    *at++ = '\t';
    at = writeDate(at, movement, fields_[2]);
    *at++ = '\t';
    at = writeText(at, movement.text(fields_[3]));
    *at++ = '\t';
    at = writeText(at, movement.text(fields_[4]));
    *at++ = '\t';
    at = writeText(at, movement.text(fields_[5]));
    *at++ = '\n';
    return at;
}

namespace {

// A part's lines, written into memory that is not cleared first, on cache lines of their own:
// parts that shared one would trade it at every line. A line counts once written whole.
class alignas(64) Lines {
  public:
    // Sends the lines to `out` whenever a write's worth is made.
    void streamTo(std::ostream& out) { stream_ = &out; }
    void add(const MovementLine& line, const support::RecordView& movement) {
        if (capacity_ - size_ < line.longest()) grow(line.longest());
        size_ = static_cast<std::size_t>(line.write(bytes_.get() + size_, movement) - bytes_.get());
        if (stream_ && size_ >= kWriteSize) writeTo(*stream_);
    }
    void writeTo(std::ostream& out) {
        out.write(bytes_.get(), static_cast<std::streamsize>(size_));
        size_ = 0;
    }
    void clear() { size_ = 0; }

  private:
    void grow(std::size_t room) {
        const std::size_t capacity = std::max(2 * capacity_, size_ + room);
        auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
        if (size_ != 0) std::memcpy(bytes.get(), bytes_.get(), size_);
        bytes_ = std::move(bytes);
        capacity_ = capacity;
    }
    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0, capacity_ = 0;
    std::ostream* stream_ = nullptr;
};

// Makes the lines of rows [first, end) of the walk, each part's into its own. When a movement
// cannot be read, the parts keep what a walk one record at a time would have made before
// meeting it, and its error goes on.
void makeLines(support::WorkArea& area, const MovementLine& line, std::size_t first,
               std::size_t end, std::vector<Lines>& parts) {
    std::vector<char> failed(parts.size(), 0);
    try {
        area.forEachWalkedInParts(first, end, static_cast<unsigned>(parts.size()),
                                  [&](unsigned part, const support::RecordView& movement) {
                                      try {
                                          parts[part].add(line, movement);
                                      } catch (...) {
                                          failed[part] = 1;
                                          throw;
                                      }
                                  });
    } catch (...) {
        const auto firstFailed =
            static_cast<std::size_t>(std::find(failed.begin(), failed.end(), 1) - failed.begin());
        for (std::size_t part = firstFailed + 1; part < parts.size(); ++part)
            parts[part].clear();
        throw;
    }
}

void writeAll(std::ostream& out, std::vector<Lines>& parts) {
    for (Lines& lines : parts)
        lines.writeTo(out);
    out.flush();
}

}  // namespace

void printMovements(support::WorkArea& area, std::ostream& out) {
    const MovementLine line(area.record());
    const std::size_t rows = area.keyCount();
    std::vector<Lines> parts(area.walkParts());
    parts.front().streamTo(out);
    const std::size_t window = kRowsPerPart * parts.size();
    for (std::size_t first = 0; first < rows; first += window) {
        try {
            makeLines(area, line, first, std::min(rows, first + window), parts);
        } catch (...) {
            writeAll(out, parts);
            throw;
        }
        writeAll(out, parts);
    }
}

}  // namespace zup::cli
