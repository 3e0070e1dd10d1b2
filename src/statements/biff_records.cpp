#include "statements/biff_records.h"

#include <algorithm>

#include "statements/statement_error.h"
#include "support/text_codec.h"

namespace zup::statements::biff {

namespace {

constexpr std::uint16_t kContinue = 0x003C;
constexpr char32_t kReplacement = 0xFFFD;

std::uint16_t u16At(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// UTF-16 code units as UTF-8; a surrogate half without its partner becomes U+FFFD. `high` holds
// a high half waiting for the next unit, which may come in the next CONTINUE.
void appendUtf16(std::string& out, std::string_view bytes, char16_t& high) {
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const char16_t unit = u16At(bytes, at);
        if (high != 0) {
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                support::appendUtf8(out, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
                high = 0;
                continue;
            }
            support::appendUtf8(out, kReplacement);
            high = 0;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF)
            high = unit;
        else if (unit >= 0xDC00 && unit <= 0xDFFF)
            support::appendUtf8(out, kReplacement);
        else
            support::appendUtf8(out, unit);
    }
}

}  // namespace

void damaged() {
    throw StatementError(kNotAWorkbook);
}

std::optional<Record> RecordReader::next() {
    if (at_ + 4 <= stream_.size() && u16At(stream_, at_) == 0 && u16At(stream_, at_ + 2) == 0) {
        // A run of zeros is a run of empty records: step over it at once.
        const std::size_t data = stream_.find_first_not_of('\0', at_);
        if (data == std::string_view::npos) return std::nullopt;
        at_ += (data - at_) / 4 * 4;
    }
    if (at_ + 4 > stream_.size()) return std::nullopt;
    Record record;
    record.type = u16At(stream_, at_);
    const std::size_t length = u16At(stream_, at_ + 2);
    if (at_ + 4 + length > stream_.size()) damaged();
    record.body = stream_.substr(at_ + 4, length);
    record.offset = at_;
    at_ += 4 + length;
    return record;
}

std::optional<std::string_view> RecordReader::nextContinue() {
    if (at_ + 4 > stream_.size() || u16At(stream_, at_) != kContinue) return std::nullopt;
    return next()->body;
}

bool ContinuedReader::nextPart() {
    if (!records_) return false;
    const std::optional<std::string_view> part = records_->nextContinue();
    if (!part) return false;
    part_ = *part;
    at_ = 0;
    return true;
}

bool ContinuedReader::atEnd() {
    while (at_ >= part_.size())
        if (!nextPart()) return true;
    return false;
}

std::uint8_t ContinuedReader::u8() {
    if (atEnd()) damaged();
    return static_cast<std::uint8_t>(part_[at_++]);
}

std::uint16_t ContinuedReader::u16() {
    const std::uint16_t low = u8();
    return static_cast<std::uint16_t>(low | u8() << 8);
}

std::uint32_t ContinuedReader::u32() {
    const std::uint32_t low = u16();
    return low | std::uint32_t{u16()} << 16;
}

void ContinuedReader::skip(std::uint64_t bytes) {
    while (bytes > 0) {
        if (atEnd()) damaged();
        const std::uint64_t step = std::min<std::uint64_t>(bytes, part_.size() - at_);
        at_ += static_cast<std::size_t>(step);
        bytes -= step;
    }
}

void ContinuedReader::appendChars(std::string& out, std::size_t& left, bool wide, char16_t& high) {
    const std::string_view part = part_;
    const std::size_t width = wide ? 2 : 1;
    const std::size_t count = std::min(left, (part.size() - at_) / width);
    const std::string_view bytes = part.substr(at_, count * width);
    if (wide)
        appendUtf16(out, bytes, high);
    else
        support::appendCp1252AsUtf8(out, bytes);
    at_ += bytes.size();
    left -= count;
}

std::string ContinuedReader::biff8Chars(std::size_t chars) {
    const std::uint8_t flags = u8();
    const std::uint16_t runs = flags & 0x08 ? u16() : 0;
    const std::uint32_t extra = flags & 0x04 ? u32() : 0;
    std::string out;
    char16_t high = 0;
    std::size_t left = chars;
    appendChars(out, left, flags & 0x01, high);
    while (left > 0) {
        // A character cut in two, or characters past the last CONTINUE.
        if (at_ != part_.size() || !nextPart()) damaged();
        const bool wide = u8() & 0x01;
        appendChars(out, left, wide, high);
    }
    if (high != 0) support::appendUtf8(out, kReplacement);
    skip(std::uint64_t{runs} * 4);
    skip(extra);
    return out;
}

std::string ContinuedReader::biff5Chars(std::size_t chars) {
    std::string bytes;
    for (std::size_t k = 0; k < chars; ++k)
        bytes.push_back(static_cast<char>(u8()));
    return support::cp1252ToUtf8(bytes);
}

}  // namespace zup::statements::biff
