#include "cli/movement_lines.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "support/storage/record_check.h"
#include "support/text.h"
#include "support/text_codec.h"

namespace zup::cli {

namespace {

// Rows each part makes in one window: a few megabytes of text, written before the next window.
constexpr std::size_t kRowsPerPart = std::size_t{1} << 15;

// A real day stored as "AAAAMMGG" prints as "GG/MM/AAAA" by moving its digits; anything else
// goes through the date, which refuses a damaged one.
void appendDate(std::string& out, const support::RecordView& movement, int field) {
    const std::string_view stored = movement.text(field);
    if (stored.size() == 8 && stored[0] != ' ' && support::storage::validDate(stored)) {
        const char text[] = {stored[6], stored[7], '/',       stored[4], stored[5],
                             '/',       stored[0], stored[1], stored[2], stored[3]};
        out.append(text, sizeof text);
        return;
    }
    if (const support::Date date = movement.date(field); !date.isEmpty()) date.appendText(out);
}

bool allDigits(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An amount stored as the program writes it ("  -1234.50": no leading zero, two decimals, no
// negative zero) prints as its own bytes; anything else goes through the amount.
void appendAmount(std::string& out, const support::RecordView& movement, int field) {
    const std::string_view stored = movement.text(field);
    const std::size_t from = std::min(stored.find_first_not_of(' '), stored.size());
    const std::string_view shown = stored.substr(from);
    const std::size_t sign = !shown.empty() && shown[0] == '-' ? 1 : 0;
    const std::size_t point = shown.size() >= sign + 4 ? shown.size() - 3 : 0;
    const std::string_view whole = shown.substr(sign, point - sign);
    if (point != 0 && shown[point] == '.' && allDigits(whole) &&
        allDigits(shown.substr(point + 1)) && (whole.size() == 1 || whole[0] != '0') &&
        !(sign && shown == "-0.00")) {
        out.append(shown);
        return;
    }
    movement.amount(field).appendPlainText(out);
}

void appendText(std::string& out, std::string_view bytes) {
    support::appendCp1252AsUtf8(out, support::trimRight(bytes));
}

}  // namespace

MovementLine::MovementLine(const support::RecordView& anyRecord)
    : fields_{anyRecord.require("DATA"),    anyRecord.require("IMPORTO"),
              anyRecord.require("VALUTA"),  anyRecord.require("CAUSALE"),
              anyRecord.require("ASSEGNO"), anyRecord.require("NOTE")} {}

void MovementLine::append(std::string& out, const support::RecordView& movement) const {
    const std::size_t start = out.size();
    try {
        appendDate(out, movement, fields_[0]);
        out += '\t';
        appendAmount(out, movement, fields_[1]);
        out += '\t';
        appendDate(out, movement, fields_[2]);
        out += '\t';
        appendText(out, movement.text(fields_[3]));
        out += '\t';
        appendText(out, movement.text(fields_[4]));
        out += '\t';
        appendText(out, movement.text(fields_[5]));
        out += '\n';
    } catch (...) {
        out.resize(start);
        throw;
    }
}

namespace {

// A part's lines, on cache lines of its own: parts that shared one would trade it at every append.
struct alignas(64) Lines {
    std::string text;
};

// Makes the lines of rows [first, end) of the walk, each part's into its own text. When a
// movement cannot be read, the texts keep what a walk one record at a time would have made
// before meeting it, and its error goes on.
void makeLines(support::WorkArea& area, const MovementLine& line, std::size_t first,
               std::size_t end, std::vector<Lines>& texts) {
    const auto parts = static_cast<unsigned>(texts.size());
    std::vector<char> failed(parts, 0);
    try {
        area.forEachWalkedInParts(first, end, parts,
                                  [&](unsigned part, const support::RecordView& movement) {
                                      try {
                                          line.append(texts[part].text, movement);
                                      } catch (...) {
                                          failed[part] = 1;
                                          throw;
                                      }
                                  });
    } catch (...) {
        const auto firstFailed =
            static_cast<std::size_t>(std::find(failed.begin(), failed.end(), 1) - failed.begin());
        for (std::size_t part = firstFailed + 1; part < parts; ++part)
            texts[part].text.clear();
        throw;
    }
}

void writeAll(std::ostream& out, std::vector<Lines>& texts) {
    for (Lines& lines : texts) {
        out.write(lines.text.data(), static_cast<std::streamsize>(lines.text.size()));
        lines.text.clear();
    }
    out.flush();
}

}  // namespace

void printMovements(support::WorkArea& area, std::ostream& out) {
    const MovementLine line(area.record());
    const std::size_t rows = area.keyCount();
    std::vector<Lines> texts(area.walkParts());
    const std::size_t window = kRowsPerPart * texts.size();
    for (std::size_t first = 0; first < rows; first += window) {
        try {
            makeLines(area, line, first, std::min(rows, first + window), texts);
        } catch (...) {
            writeAll(out, texts);
            throw;
        }
        writeAll(out, texts);
    }
}

}  // namespace zup::cli
