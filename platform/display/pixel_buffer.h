// Storage for surface pixels. Fresh storage always reads as zeros, yet is not written when
// it is made: a big bitmap's pages are then first touched by whoever fills it (the
// conversions do that on several threads), instead of being cleared on one thread first.
// Big blocks are mapped on their own, in huge pages where the system allows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace glim::display {

void* allocate_zeroed_pixels(size_t bytes);  // throws std::bad_alloc
void release_pixels(void* memory, size_t bytes);

template <class T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) {}
    T* allocate(size_t count) {
        if (count > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(allocate_zeroed_pixels(count * sizeof(T)));
    }
    void deallocate(T* memory, size_t count) { release_pixels(memory, count * sizeof(T)); }
    // Elements added without a value are left as they are: zeros in fresh storage, the former
    // contents where a buffer is resized within what it holds.
    template <class U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(static_cast<Args&&>(args)...);
    }
    bool operator==(const PixelAllocator&) const { return true; }
    bool operator!=(const PixelAllocator&) const { return false; }
};

using PixelBuffer = std::vector<uint8_t, PixelAllocator<uint8_t>>;

}  // namespace glim::display
