#include "cli/movement_lines.h"

#include <algorithm>
#include <span>

#include "support/storage/record_check.h"
#include "support/text.h"
#include "support/text_codec.h"

namespace zup::cli {

namespace {

constexpr std::size_t kWriteSize = std::size_t{1} << 16;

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

void appendText(std::string& out, std::string_view bytes) {
    support::appendCp1252AsUtf8(out, support::trimRight(bytes));
}

void appendLine(std::string& out, const support::RecordView& movement, const LineFields& fields) {
    appendDate(out, movement, fields[0]);
    out += '\t';
    movement.amount(fields[1]).appendPlainText(out);
    out += '\t';
    appendDate(out, movement, fields[2]);
    out += '\t';
    appendText(out, movement.text(fields[3]));
    out += '\t';
    appendText(out, movement.text(fields[4]));
    out += '\t';
    appendText(out, movement.text(fields[5]));
    out += '\n';
}

// One part's lines, on cache lines of their own: every part appends to its lines all the time.
struct alignas(64) PartLines {
    std::string text;
};

}  // namespace

LineFields lineFields(const support::RecordView& movement) {
    return {movement.require("DATA"),    movement.require("IMPORTO"), movement.require("VALUTA"),
            movement.require("CAUSALE"), movement.require("ASSEGNO"), movement.require("NOTE")};
}

void MovementLines::add(const support::RecordView& movement) {
    if (!found_) {
        fields_ = lineFields(movement);
        found_ = true;
    }
    appendLine(buffer_, movement, fields_);
    if (buffer_.size() >= kWriteSize) flush();
}

void MovementLines::flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    out_.flush();
    buffer_.clear();
}

void printMovementLines(support::WorkArea& area, const std::vector<std::uint32_t>& recnos,
                        std::ostream& out, std::size_t linesPerPart) {
    if (recnos.empty()) return;
    const LineFields fields = lineFields(area.recordAt(recnos.front()));
    const unsigned parts = area.passParts();
    const std::size_t roundSize = parts * linesPerPart;
    std::vector<PartLines> lines(parts);
    const std::span<const std::uint32_t> all(recnos);
    for (std::size_t start = 0; start < all.size(); start += roundSize) {
        const auto round = all.subspan(start, std::min(roundSize, all.size() - start));
        for (PartLines& part : lines)
            part.text.clear();
        try {
            area.forEachOfInParts(round, parts, [&](unsigned p, const support::RecordView& record) {
                appendLine(lines[p].text, record, fields);
            });
        } catch (...) {
            // Once more one line at a time: the lines before the record that fails go out, and
            // its error follows, as a list printed line by line would have it.
            MovementLines one(out);
            for (const std::uint32_t recno : round)
                one.add(area.recordAt(recno));
            continue;
        }
        for (const PartLines& part : lines)
            out.write(part.text.data(), static_cast<std::streamsize>(part.text.size()));
        out.flush();
    }
}

}  // namespace zup::cli
