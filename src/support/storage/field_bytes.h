#pragma once

// Reading the value fields' bytes eight or sixteen at a time. The open checks every record of a
// table and a pass decodes one or two fields of each: byte by byte, with a branch on each, they
// cost more than the rest of the work.

#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "support/date.h"

namespace zup::support::storage::bytes {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHigh = kOnes * 0x80;
constexpr std::uint64_t kLow7 = kOnes * 0x7F;

inline std::uint64_t load8(const char* p) {
    std::uint64_t x = 0;
    std::memcpy(&x, p, 8);
    return x;
}

// The high bit of each byte of the result is set where that byte is a digit. No carry crosses
// from one byte into the next, so every byte is tested exactly.
inline std::uint64_t digitBytes(std::uint64_t x) {
    const std::uint64_t low = x & kLow7;
    const std::uint64_t atLeast0 = low + kOnes * (0x80 - '0');
    const std::uint64_t above9 = low + kOnes * (0x80 - '9' - 1);
    return atLeast0 & ~above9 & ~x & kHigh;
}

// The eight digits of `x` (the first byte, the lowest, most significant) taken two by two:
// the number each pair writes, in the low byte of each 16-bit lane. Bytes that are no digit
// count as 0.
inline std::uint64_t digitPairs(std::uint64_t x) {
    const std::uint64_t digitMask = (digitBytes(x) >> 7) * 0xFF;
    const std::uint64_t v = x & digitMask & (kOnes * 0x0F);
    return (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFULL;
}

// The number the eight digits of `x` write, as digitPairs reads them.
inline std::uint32_t eightDigits(std::uint64_t x) {
    const std::uint64_t v = digitPairs(x);
    const std::uint64_t quads = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFULL;
    return static_cast<std::uint32_t>((quads * 10000 + (quads >> 32)) & 0xFFFFFFFFULL);
}

inline int twoDigits(const char* p) {
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// Whether eight digits (the stored form of a date) make a real day, year from 1.
inline bool realDay(const char* p) {
    static constexpr int kDays[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int month = twoDigits(p + 4), day = twoDigits(p + 6);
    if (month < 1 || month > 12 || day < 1 || std::memcmp(p, "0000", 4) == 0) return false;
    if (day <= kDays[month]) return true;
    return month == 2 && day == 29 && isLeapYear(twoDigits(p) * 100 + twoDigits(p + 2));
}

#if defined(__SSE2__)
// The field's bytes (8 to 16 of them) in one vector, blanks after them up to 16: the first
// eight bytes and the last ones, shifted into place, without a call to copy them.
inline __m128i fieldVector(std::string_view raw) {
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

// Where the bytes of a number field are blanks, digits, points and signs: bit i for byte i.
struct NumberBytes {
    unsigned blanks, digits, points, signs;

    static NumberBytes of(std::string_view raw) {
        const __m128i v = fieldVector(raw);
        const auto where = [&](char c) {
            return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))));
        };
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('0' - 1)),
                                            _mm_cmplt_epi8(v, _mm_set1_epi8('9' + 1)));
        return {where(' '), static_cast<unsigned>(_mm_movemask_epi8(digit)), where('.'),
                where('-') | where('+')};
    }
};
#endif

}  // namespace zup::support::storage::bytes
