#include "reports/group_index.h"

#include <algorithm>

namespace zup::reports {

namespace {

constexpr std::size_t kFirstCapacity = 64;

std::uint32_t tagOf(std::uint64_t hash) {
    return static_cast<std::uint32_t>(hash >> 32);
}

}  // namespace

std::string_view GroupIndex::text(Name name) const {
    return {arena_.data() + name.offset, name.length};
}

std::string_view GroupIndex::name(std::size_t number) const {
    return text(names_[number]);
}

void GroupIndex::place(std::uint64_t hash, std::size_t number) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].numberPlusOne != 0)
        i = (i + 1) & mask;
    slots_[i] = {tagOf(hash), static_cast<std::uint32_t>(number + 1), names_[number]};
}

// At most half full, so that a probe seldom goes past its first slot.
void GroupIndex::grow() {
    slots_.assign(std::max(kFirstCapacity, 2 * slots_.size()), Slot{});
    for (std::size_t number = 0; number < hashes_.size(); ++number)
        place(hashes_[number], number);
}

std::size_t GroupIndex::guess(std::uint64_t hash) const {
    if (slots_.empty()) return kNone;
    const Slot& slot = slots_[hash & (slots_.size() - 1)];
    if (slot.numberPlusOne == 0 || slot.tag != tagOf(hash)) return kNone;
    __builtin_prefetch(arena_.data() + slot.name.offset);
    return slot.numberPlusOne - 1;
}

std::size_t GroupIndex::number(std::string_view name, std::uint64_t hash) {
    if (2 * (names_.size() + 1) > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.numberPlusOne == 0) break;
        if (slot.tag == tagOf(hash) && text(slot.name) == name) return slot.numberPlusOne - 1;
    }
    const std::size_t number = names_.size();
    names_.push_back(
        {static_cast<std::uint32_t>(arena_.size()), static_cast<std::uint32_t>(name.size())});
    arena_.insert(arena_.end(), name.begin(), name.end());
    hashes_.push_back(hash);
    place(hash, number);
    return number;
}

}  // namespace zup::reports
