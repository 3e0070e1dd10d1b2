#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reports/group_index.h"
#include "support/storage/large_allocator.h"

namespace zup::reports {

// Sums by group name of the shares a pass hands in, numbered as GroupIndex numbers the names.
// With a hundred thousand groups, each lookup would wait for memory two or three times (the
// slot, the name, the group's sums); the shares are held back a batch at a time instead, so
// that the waits of a batch overlap: the slots are asked for as the shares come, the names and
// sums when the batch is full, and the batch is then added in the order it came. `Add` adds a
// share to a group's sums: add(Sums&, const Share&).
template <typename Sums, typename Share, typename Add>
class GroupedSums {
  public:
    explicit GroupedSums(Add add) : add_(add) { names_.reserve(kBatch * 64); }

    // The name's bytes are copied: the record they lie in may be gone by the time they are read.
    void add(std::string_view name, const Share& share) {
        const std::uint64_t hash = GroupIndex::hashOf(name);
        index_.prefetch(hash);
        pending_.push_back({names_.size(), name.size(), hash, share});
        names_.append(name);
        if (pending_.size() == kBatch) flush();
    }
    // Adds what is held back; call it after the last `add`.
    void flush() {
        for (const Pending& p : pending_) {
            const std::size_t guess = index_.guess(p.hash);
            if (guess < sums_.size()) prefetchObject(&sums_[guess]);
        }
        for (const Pending& p : pending_) {
            const std::string_view name = std::string_view(names_).substr(p.offset, p.length);
            const std::size_t number = index_.number(name, p.hash);
            if (number == sums_.size()) sums_.emplace_back();
            add_(sums_[number], p.share);
        }
        pending_.clear();
        names_.clear();
    }
    // Takes in the sums another pass gathered, group by group through combine(Sums&, const
    // Sums&), looking them up a batch at a time as shares are.
    template <typename Combine>
    void merge(GroupedSums& other, Combine combine) {
        flush();
        other.flush();
        const GroupIndex& from = other.index_;
        for (std::size_t start = 0; start < from.size(); start += kBatch) {
            const std::size_t end = std::min(from.size(), start + kBatch);
            for (std::size_t n = start; n < end; ++n)
                index_.prefetch(from.hash(n));
            for (std::size_t n = start; n < end; ++n) {
                const std::size_t guess = index_.guess(from.hash(n));
                if (guess < sums_.size()) prefetchObject(&sums_[guess]);
            }
            for (std::size_t n = start; n < end; ++n) {
                const std::size_t number = index_.number(from.name(n), from.hash(n));
                if (number == sums_.size()) sums_.emplace_back();
                combine(sums_[number], other.sums_[n]);
            }
        }
    }
    const GroupIndex& index() const { return index_; }
    // The names, for whoever keeps them longer than the sums.
    GroupIndex takeIndex() && { return std::move(index_); }
    const support::storage::LargeVector<Sums>& sums() const { return sums_; }

  private:
    static constexpr std::size_t kBatch = 32;
    struct Pending {
        std::size_t offset;
        std::size_t length;
        std::uint64_t hash;
        Share share;
    };
    static void prefetchObject(const Sums* sums) {
        const char* bytes = reinterpret_cast<const char*>(sums);
        for (std::size_t at = 0; at < sizeof(Sums); at += 64)
            __builtin_prefetch(bytes + at);
        __builtin_prefetch(bytes + sizeof(Sums) - 1);
    }

    Add add_;
    GroupIndex index_;
    support::storage::LargeVector<Sums> sums_;
    std::vector<Pending> pending_;
    std::string names_;  // of the shares held back, one after the other
};

}  // namespace zup::reports
