#include "reports/group_index.h"

#include <bit>
#include <functional>

namespace zup::reports {

namespace {

constexpr std::size_t kFirstCapacity = 64;

std::uint64_t tagOf(std::uint64_t hash) {
    return hash >> 32;
}

}  // namespace

std::string_view GroupIndex::name(std::size_t number) const {
    const Name& n = names_[number];
    return std::string_view(arena_).substr(n.offset, n.length);
}

void GroupIndex::place(std::uint64_t hash, std::size_t number) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i] != 0)
        i = (i + 1) & mask;
    slots_[i] = tagOf(hash) << 32 | (number + 1);
}

// At most half full, so that a probe seldom goes past its first slot.
void GroupIndex::grow() {
    slots_.assign(std::max(kFirstCapacity, 2 * slots_.size()), 0);
    for (std::size_t number = 0; number < hashes_.size(); ++number)
        place(hashes_[number], number);
}

std::size_t GroupIndex::number(std::string_view name) {
    if (2 * (names_.size() + 1) > slots_.size()) grow();
    const std::uint64_t hash = std::hash<std::string_view>{}(name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = slots_[i];
        if (slot == 0) break;
        const std::size_t number = (slot & 0xFFFF'FFFF) - 1;
        if (slot >> 32 == tagOf(hash) && this->name(number) == name) return number;
    }
    const std::size_t number = names_.size();
    names_.push_back(
        {static_cast<std::uint32_t>(arena_.size()), static_cast<std::uint32_t>(name.size())});
    arena_.append(name);
    hashes_.push_back(hash);
    place(hash, number);
    return number;
}

}  // namespace zup::reports
