#include "support/storage/record_check.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "support/date.h"
#include "support/storage/errors.h"
#include "support/storage/record_parts.h"

namespace zup::support::storage {

namespace {

// Eight bytes at a time: the high bit of each byte of the result is set where that byte is a
// digit. No carry crosses from one byte into the next, so every byte is tested exactly.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHigh = kOnes * 0x80;
constexpr std::uint64_t kLow7 = kOnes * 0x7F;

std::uint64_t load8(const char* p) {
    std::uint64_t x = 0;
    std::memcpy(&x, p, 8);
    return x;
}

std::uint64_t digitBytes(std::uint64_t x) {
    const std::uint64_t low = x & kLow7;
    const std::uint64_t atLeast0 = low + kOnes * (0x80 - '0');
    const std::uint64_t above9 = low + kOnes * (0x80 - '9' - 1);
    return atLeast0 & ~above9 & ~x & kHigh;
}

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
// The field's bytes in one vector, blanks after them up to 16 (which change no verdict): the
// first eight bytes and the last ones, shifted into place, without a call to copy them.
__m128i fieldVector(std::string_view raw) {
    constexpr std::uint64_t kBlanks = kOnes * ' ';
    const std::size_t n = raw.size();
    std::uint64_t upper = kBlanks;
    if (n > 8) {
        const std::size_t unused = 8 * (16 - n);
        upper = load8(raw.data() + n - 8) >> unused;
        if (unused != 0) upper |= kBlanks << (64 - unused);
    }
    return _mm_set_epi64x(static_cast<long long>(upper), static_cast<long long>(load8(raw.data())));
}

// The same grammar for 8 to 16 bytes as bit masks of one vector: no branch on the bytes, so no
// guess about where the digits start.
bool vectorNumber(std::string_view raw) {
    const __m128i v = fieldVector(raw);
    const auto where = [&](char c) {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))));
    };
    const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('0' - 1)),
                                        _mm_cmplt_epi8(v, _mm_set1_epi8('9' + 1)));
    const auto digits = static_cast<unsigned>(_mm_movemask_epi8(digit));
    const unsigned blanks = where(' '), points = where('.'), signs = where('-') | where('+');
    const unsigned content = ~blanks & 0xFFFFu;
    const unsigned first = content & (0u - content);
    return (blanks | digits | points | signs) == 0xFFFFu && digits != 0 && atMostOne(points) &&
           ((content + first) & content) == 0 && (signs & ~first) == 0;
}
#endif

int twoDigits(const char* p) {
    return (p[0] - '0') * 10 + (p[1] - '0');
}

bool realDay(const char* p) {
    static constexpr int kDays[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int month = twoDigits(p + 4), day = twoDigits(p + 6);
    if (month < 1 || month > 12 || day < 1 || std::memcmp(p, "0000", 4) == 0) return false;
    if (day <= kDays[month]) return true;
    return month == 2 && day == 29 && isLeapYear(twoDigits(p) * 100 + twoDigits(p + 2));
}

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
