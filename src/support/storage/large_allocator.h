#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace zup::support::storage {

// Working arrays of a large table (an order of a million movements holds tens of megabytes) are
// taken from the kernel in transparent huge pages: faulting them in four kilobytes at a time costs
// more than the sort that fills them. Small arrays come from the ordinary heap.
void* allocateLarge(std::size_t bytes);
void freeLarge(void* block, std::size_t bytes) noexcept;

template <typename T>
struct LargeAllocator {
    using value_type = T;

    LargeAllocator() = default;
    template <typename U>
    LargeAllocator(const LargeAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) { return static_cast<T*>(allocateLarge(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { freeLarge(block, count * sizeof(T)); }

    // An element made without a value (a vector sized ahead of its filling, `emplace_back()`)
    // is default-initialised, as `new T[n]` does: a plain number stays unwritten. The sort
    // buffers are written whole before they are read, and clearing them first would only touch
    // tens of megabytes twice; a type that must start at zero says so in its members.
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
        if constexpr (sizeof...(Args) == 0)
            ::new (static_cast<void*>(at)) U;
        else
            ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }

    template <typename U>
    bool operator==(const LargeAllocator<U>&) const noexcept {
        return true;
    }
};

template <typename T>
using LargeVector = std::vector<T, LargeAllocator<T>>;

}  // namespace zup::support::storage
