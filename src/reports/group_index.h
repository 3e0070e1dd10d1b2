#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/name_hash.h"
#include "support/storage/large_allocator.h"

namespace zup::reports {

// Numbers the distinct names met in a pass, 0, 1, 2... in the order they are first met. A year
// of movements may carry a hundred thousand distinct notes: the names sit one after the other
// in one block, and a flat table finds a name met before in about one probe, without building
// a string for every movement. Each slot holds where its name lies, so that a lookup reads the
// slot and the name's bytes, nothing else; a pass that looks up many names at once asks for
// the slot first (`prefetch`) and the name next (`guess`), and finds them in the cache.
class GroupIndex {
  public:
    static constexpr std::size_t kNone = SIZE_MAX;

    static std::uint64_t hashOf(std::string_view name) { return support::hashName(name); }
    // The number of `name`, a new one when it was not met before; `hash` is hashOf(name).
    std::size_t number(std::string_view name, std::uint64_t hash);
    std::size_t number(std::string_view name) { return number(name, hashOf(name)); }
    std::size_t size() const { return names_.size(); }
    std::string_view name(std::size_t number) const;
    std::uint64_t hash(std::size_t number) const { return hashes_[number]; }

    // Starts bringing into the cache the slot where a lookup of `hash` starts.
    void prefetch(std::uint64_t hash) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
    }
    // The number the first slot of `hash` holds when its tag matches, its name's bytes on their
    // way into the cache; kNone otherwise. Usually the number a lookup will find, but only that.
    std::size_t guess(std::uint64_t hash) const;

  private:
    struct Name {
        std::uint32_t offset;
        std::uint32_t length;
    };
    struct Slot {
        std::uint32_t tag;
        std::uint32_t numberPlusOne;  // 0 when free
        Name name;
    };
    void grow();
    void place(std::uint64_t hash, std::size_t number);
    std::string_view text(Name name) const;

    // In huge pages: a hundred thousand names fill megabytes, and a lookup anywhere in them
    // would otherwise wait for the address of its page as well as for the bytes.
    support::storage::LargeVector<char> arena_;
    support::storage::LargeVector<Name> names_;
    support::storage::LargeVector<std::uint64_t> hashes_;  // of each name, for growing the table
    support::storage::LargeVector<Slot> slots_;
};

}  // namespace zup::reports
