#include "support/name_hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>

namespace {

using zup::support::hashName;

// A byte changed anywhere, or one more blank at the end, changes the hash: across the lengths
// where the hash reads the text in different ways (bytes, words of four, of eight, of sixteen).
TEST(NameHash, EveryByteAndTheLengthCount) {
    for (std::size_t length = 0; length <= 48; ++length) {
        const std::string name(length, 'a');
        std::set<std::uint64_t> seen{hashName(name)};
        EXPECT_NE(hashName(name), hashName(name + ' ')) << length;
        for (std::size_t at = 0; at < length; ++at) {
            std::string changed = name;
            changed[at] = 'b';
            EXPECT_TRUE(seen.insert(hashName(changed)).second) << length << " " << at;
        }
    }
}

// Notes that differ only in their last digits spread over a table's slots (the low bits) as
// chance would, and their tags (the high half) all differ.
TEST(NameHash, NamesAlikeSpreadOverTheSlots) {
    constexpr std::uint64_t kSlots = 1 << 16;
    std::unordered_map<std::uint64_t, int> perSlot;
    std::set<std::uint32_t> tags;
    for (int i = 0; i < 50000; ++i) {
        const std::uint64_t hash = hashName("nota " + std::to_string(i));
        ++perSlot[hash & (kSlots - 1)];
        tags.insert(static_cast<std::uint32_t>(hash >> 32));
    }
    int fullest = 0;
    for (const auto& [slot, count] : perSlot)
        fullest = std::max(fullest, count);
    EXPECT_LE(fullest, 10);  // about 7 by chance
    EXPECT_GE(tags.size(), 49990U);
}

}  // namespace
