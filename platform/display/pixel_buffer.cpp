/*
 * Owns a block of bytes that comes from calloc when small and from its own mapping when big. The
 * capacity alone tells release which of the two it was, so it must stay the exact byte count that
 * was allocated. Growth allocates first, copies, and then adopts the new block, so a failed
 * allocation changes nothing.
 */
#include "pixel_buffer.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace glim::display {

namespace {

constexpr size_t kMappedFrom = size_t{4} << 20;
constexpr size_t kHugePage = size_t{2} << 20;

// Rounds up to whole huge pages: 5 MiB becomes 6 MiB. Allocation and release must agree on this
// length.
size_t mapped_length(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

uint8_t* allocate_zeroed(size_t bytes) {
    if (bytes < kMappedFrom) {
        void* memory = std::calloc(bytes, 1);
        if (!memory) throw std::bad_alloc();
        return static_cast<uint8_t*>(memory);
    }
    // Leaves room for the rounding and the extra huge page below, whose sums would otherwise
    // overflow.
    if (bytes > SIZE_MAX - 2 * kHugePage) throw std::bad_alloc();
    // Mapped one huge page longer, then trimmed to a huge-page boundary at both ends.
    size_t length = mapped_length(bytes);
    void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    auto first = reinterpret_cast<uintptr_t>(mapped);
    uintptr_t start = (first + kHugePage - 1) / kHugePage * kHugePage;
    if (start > first) munmap(mapped, start - first);
    // For 5 MiB, 8 MiB are mapped and 6 kept. If the mapping begins 0.5 MiB past a boundary, 1.5
    // MiB go in front and 0.5 MiB here.
    size_t tail = first + length + kHugePage - (start + length);
    if (tail) munmap(reinterpret_cast<void*>(start + length), tail);
    // Only a hint: if the system refuses it, the memory works with ordinary pages, so the result
    // is not checked.
    madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
    return reinterpret_cast<uint8_t*>(start);
}

void release(uint8_t* bytes, size_t capacity) {
    if (!bytes) return;
    if (capacity < kMappedFrom) std::free(bytes);
    else munmap(bytes, mapped_length(capacity));
}

}  // namespace

PixelBuffer::PixelBuffer(const PixelBuffer& other) { assign(other.begin(), other.end()); }

PixelBuffer::~PixelBuffer() { release(bytes_, capacity_); }

void PixelBuffer::adopt(uint8_t* fresh, size_t capacity) {
    release(bytes_, capacity_);
    bytes_ = fresh;
    capacity_ = capacity;
}

void PixelBuffer::resize(size_t size) {
    if (size > capacity_) {
        uint8_t* fresh = allocate_zeroed(size);
        // An empty buffer may have no storage, and memcpy must not be given a null pointer.
        if (size_) std::memcpy(fresh, bytes_, size_);
        adopt(fresh, size);
    }
    size_ = size;
}

void PixelBuffer::assign(const uint8_t* first, const uint8_t* last) {
    size_t size = static_cast<size_t>(last - first);
    if (size > capacity_) {
        // Copied before the old storage goes, which the bytes may come from.
        uint8_t* fresh = allocate_zeroed(size);
        std::memcpy(fresh, first, size);
        adopt(fresh, size);
    } else if (size) {
        // The source may overlap this buffer's own bytes, which memcpy does not allow.
        std::memmove(bytes_, first, size);
    }
    size_ = size;
}

void PixelBuffer::swap(PixelBuffer& other) noexcept {
    std::swap(bytes_, other.bytes_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
}

bool operator==(const PixelBuffer& a, const PixelBuffer& b) {
    // Capacity does not count, and empty buffers are equal without memcmp seeing a null pointer.
    return a.size_ == b.size_ && (a.size_ == 0 || std::memcmp(a.bytes_, b.bytes_, a.size_) == 0);
}

}  // namespace glim::display
