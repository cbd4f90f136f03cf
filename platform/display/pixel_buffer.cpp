#include "pixel_buffer.h"

#include <sys/mman.h>

#include <cstdlib>

namespace glim::display {

namespace {

constexpr size_t kMappedFrom = size_t{4} << 20;
constexpr size_t kHugePage = size_t{2} << 20;

size_t mapped_length(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

}  // namespace

void* allocate_zeroed_pixels(size_t bytes) {
    if (bytes < kMappedFrom) {
        void* memory = std::calloc(bytes ? bytes : 1, 1);
        if (!memory) throw std::bad_alloc();
        return memory;
    }
    if (bytes > SIZE_MAX - 2 * kHugePage) throw std::bad_alloc();
    // Mapped one huge page longer, then trimmed to a huge-page boundary at both ends.
    size_t length = mapped_length(bytes);
    void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    auto first = reinterpret_cast<uintptr_t>(mapped);
    uintptr_t start = (first + kHugePage - 1) / kHugePage * kHugePage;
    if (start > first) munmap(mapped, start - first);
    size_t tail = first + length + kHugePage - (start + length);
    if (tail) munmap(reinterpret_cast<void*>(start + length), tail);
    madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(start);
}

void release_pixels(void* memory, size_t bytes) {
    if (!memory) return;
    if (bytes < kMappedFrom) std::free(memory);
    else munmap(memory, mapped_length(bytes));
}

}  // namespace glim::display
