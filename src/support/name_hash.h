#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zup::support {

// A hash of a short text (a note, a category) for the tables that count a million of them in
// memory, inline and in a step or two for up to sixteen bytes: the library's hash is a call per
// text. Every byte and the length count; never stored, so it may change with the program.
inline std::uint64_t hashName(std::string_view text) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
    const auto load = [&](std::size_t at, std::size_t bytes) {
        std::uint64_t value = 0;
        std::memcpy(&value, text.data() + at, bytes);
        return value;
    };
    const auto combine = [](std::uint64_t seed, std::uint64_t word) {
        return std::rotl((seed ^ word) * kMultiplier, 31);
    };
    const std::size_t n = text.size();
    std::uint64_t seed = kMultiplier ^ n;
    if (n >= 8) {
        // Whole sixteen bytes, then the last sixteen (or all of them), overlapping what went
        // before.
        for (std::size_t at = 0; n - at > 16; at += 16)
            seed = combine(combine(seed, load(at, 8)), load(at + 8, 8));
        seed = combine(combine(seed, load(n > 16 ? n - 16 : 0, 8)), load(n - 8, 8));
    } else if (n >= 4) {
        seed = combine(seed, load(0, 4) << 32 | load(n - 4, 4));
    } else if (n > 0) {
        const auto byte = [&](std::size_t at) {
            return std::uint64_t{static_cast<unsigned char>(text[at])};
        };
        seed = combine(seed, byte(0) << 16 | byte(n / 2) << 8 | byte(n - 1));
    }
    // Every bit of the seed reaches both halves: tables place by the low bits, tag by the high.
    seed = (seed ^ (seed >> 30)) * 0xBF58476D1CE4E5B9ULL;
    seed = (seed ^ (seed >> 27)) * 0x94D049BB133111EBULL;
    return seed ^ (seed >> 31);
}

}  // namespace zup::support
