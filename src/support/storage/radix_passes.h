#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "support/storage/large_allocator.h"

namespace zup::support::storage {

// Sorts `entries` by the low `bits` bits of `digit(entry)`, stably: one counting pass per sixteen
// bits, lowest digits first. A hundred thousand entries sort in a few passes over them, where a
// sort by comparisons would take seventeen rounds of guesses.
template <typename T, typename Digit>
void radixPasses(LargeVector<T>& entries, int bits, Digit&& digit) {
    if (bits <= 0) return;
    LargeVector<T> buffer(entries.size());
    T* from = entries.data();
    T* to = buffer.data();
    for (int shift = 0; shift < bits; shift += 16) {
        const int width = std::min(16, bits - shift);
        std::vector<std::size_t> count(std::size_t{1} << width);
        const std::uint64_t mask = (std::uint64_t{1} << width) - 1;
        for (std::size_t i = 0; i < entries.size(); ++i)
            ++count[(digit(from[i]) >> shift) & mask];
        std::size_t sum = 0;
        for (std::size_t& c : count)
            sum += std::exchange(c, sum);
        for (std::size_t i = 0; i < entries.size(); ++i)
            to[count[(digit(from[i]) >> shift) & mask]++] = from[i];
        std::swap(from, to);
    }
    if (from != entries.data()) entries.swap(buffer);
}

}  // namespace zup::support::storage
