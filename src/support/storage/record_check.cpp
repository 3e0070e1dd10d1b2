#include "support/storage/record_check.h"

#include <algorithm>

#include "support/storage/errors.h"
#include "support/storage/field_bytes.h"
#include "support/storage/record_parts.h"

namespace zup::support::storage {

namespace {

using namespace bytes;

bool atMostOne(std::uint64_t bits) {
    return (bits & (bits - 1)) == 0;
}

bool blank(std::string_view raw) {
    return std::all_of(raw.begin(), raw.end(), [](char c) { return c == ' ' || c == '\0'; });
}

bool scannedNumber(std::string_view raw) {
    std::size_t i = 0;
    const std::size_t n = raw.size();
    while (i < n && raw[i] == ' ')
        ++i;
    if (i < n && (raw[i] == '-' || raw[i] == '+')) ++i;
    bool digits = false, point = false;
    for (; i < n; ++i) {
        if (raw[i] >= '0' && raw[i] <= '9')
            digits = true;
        else if (raw[i] == '.' && !point)
            point = true;
        else
            break;
    }
    while (i < n && raw[i] == ' ')
        ++i;
    return i == n && digits;
}

#if defined(__SSE2__)
// The same grammar for 8 to 16 bytes as bit masks of one vector: no branch on the bytes, so no
// guess about where the digits start.
bool vectorNumber(std::string_view raw) {
    const NumberBytes b = NumberBytes::of(raw);
    const unsigned content = ~b.blanks & 0xFFFFu;
    const unsigned first = content & (0u - content);
    return (b.blanks | b.digits | b.points | b.signs) == 0xFFFFu && b.digits != 0 &&
           atMostOne(b.points) && ((content + first) & content) == 0 && (b.signs & ~first) == 0;
}
#endif

bool numberOk(std::string_view raw) {
#if defined(__SSE2__)
    if (raw.size() >= 8 && raw.size() <= 16) return vectorNumber(raw) || blank(raw);
#endif
    return scannedNumber(raw) || blank(raw);
}

bool dateOk(std::string_view raw) {
    if (raw.size() != 8) return false;
    if (digitBytes(load8(raw.data())) != kHigh) return blank(raw);
    return realDay(raw.data());
}

// Out of the loop: the message is built only for the record that fails.
[[noreturn]] void refuseRecord(const std::string& file, const char* what, std::uint32_t recno) {
    throw corruptionError(file, what + std::to_string(recno));
}

}  // namespace

bool validNumber(std::string_view raw) {
    return numberOk(raw);
}

bool validDate(std::string_view raw) {
    return dateOk(raw);
}

RecordCheck::RecordCheck(const std::vector<Field>& fields, std::string file)
    : file_(std::move(file)) {
    recordLength_ = 1;
    for (const Field& f : fields) {
        recordLength_ += static_cast<std::size_t>(f.width);
        if (f.type == 'N' || f.type == 'F' || f.type == 'D')
            fields_.push_back({static_cast<std::size_t>(f.offset),
                               static_cast<std::size_t>(f.width), f.type == 'D'});
    }
}

void RecordCheck::operator()(std::string_view records, std::uint32_t first) const {
    std::uint32_t recno = first;
    for (std::size_t at = 0; at + recordLength_ <= records.size(); at += recordLength_, ++recno)
        checkOne(records.data() + at, recno);
}

bool RecordCheck::checkLive(std::string_view record, std::uint32_t recno) const {
    checkOne(record.data(), recno);
    return record[0] != '*';
}

std::uint32_t RecordCheck::liveIn(const char* records, std::uint32_t count,
                                  std::uint32_t first) const {
    std::uint32_t live = 0;
    for (std::uint32_t i = 0; i < count; ++i, records += recordLength_) {
        checkOne(records, first + i);
        live += records[0] != '*';
    }
    return live;
}

std::uint32_t RecordCheck::countLive(std::string_view records, std::uint32_t first) const {
    const auto count = static_cast<std::uint32_t>(records.size() / recordLength_);
    const unsigned parts = partsFor(count);
    std::vector<std::uint32_t> live(parts);
    inParts(count, parts, [&](unsigned part, std::uint32_t begin, std::uint32_t end) {
        live[part] =
            liveIn(records.data() + std::size_t{begin} * recordLength_, end - begin, first + begin);
    });
    std::uint32_t total = 0;
    for (const std::uint32_t l : live)
        total += l;
    return total;
}

void RecordCheck::checkOne(const char* record, std::uint32_t recno) const {
    if (record[0] != ' ' && record[0] != '*')
        refuseRecord(file_, "bad deletion flag in record ", recno);
    for (const ValueField& f : fields_) {
        const std::string_view raw(record + f.offset, f.width);
        if (!(f.date ? dateOk(raw) : numberOk(raw)))
            refuseRecord(file_, "bad value in record ", recno);
    }
}

}  // namespace zup::support::storage
