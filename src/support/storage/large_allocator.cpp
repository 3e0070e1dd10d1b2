#include "support/storage/large_allocator.h"

#include <sys/mman.h>

#include <new>

namespace zup::support::storage {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Below half a huge page the heap serves as well and wastes nothing.
constexpr std::size_t kLargeFrom = kHugePage / 2;

// Whole huge pages, so that the kernel places the mapping on a huge-page boundary.
std::size_t mappedLength(std::size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

}  // namespace

void* allocateLarge(std::size_t bytes) {
    if (bytes < kLargeFrom) return ::operator new(bytes);
    const std::size_t length = mappedLength(bytes);
    void* block =
        ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    // Only advice: without huge pages the mapping still works, page by page.
    ::madvise(block, length, MADV_HUGEPAGE);
    return block;
}

void freeLarge(void* block, std::size_t bytes) noexcept {
    if (bytes < kLargeFrom) {
        ::operator delete(block);
        return;
    }
    ::munmap(block, mappedLength(bytes));
}

}  // namespace zup::support::storage
