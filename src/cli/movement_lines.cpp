#include "cli/movement_lines.h"

#include "support/text.h"
#include "support/text_codec.h"

namespace zup::cli {

namespace {

constexpr std::size_t kWriteSize = std::size_t{1} << 16;

void appendDate(std::string& out, support::Date date) {
    if (!date.isEmpty()) date.appendText(out);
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
    appendDate(buffer_, movement.date(fields_[0]));
    buffer_ += '\t';
    movement.amount(fields_[1]).appendPlainText(buffer_);
    buffer_ += '\t';
    appendDate(buffer_, movement.date(fields_[2]));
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
