#include "cli/movement_lines.h"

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

}  // namespace

void MovementLines::add(const support::RecordView& movement) {
    if (!found_) {
        fields_ = {movement.require("DATA"),    movement.require("IMPORTO"),
                   movement.require("VALUTA"),  movement.require("CAUSALE"),
                   movement.require("ASSEGNO"), movement.require("NOTE")};
        found_ = true;
    }
    appendDate(buffer_, movement, fields_[0]);
    buffer_ += '\t';
    movement.amount(fields_[1]).appendPlainText(buffer_);
    buffer_ += '\t';
    appendDate(buffer_, movement, fields_[2]);
    buffer_ += '\t';
    appendText(buffer_, movement.text(fields_[3]));
    buffer_ += '\t';
    appendText(buffer_, movement.text(fields_[4]));
    buffer_ += '\t';
    appendText(buffer_, movement.text(fields_[5]));
    buffer_ += '\n';
    if (buffer_.size() >= kWriteSize) flush();
}

void MovementLines::flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    out_.flush();
    buffer_.clear();
}

}  // namespace zup::cli
