// Storage for surface pixels. Fresh storage reads as zeros, yet is not written when it is
// made: a big bitmap's pages are then first touched by whoever fills it (the conversions do
// that on several threads) instead of being cleared on one thread first. Big blocks are mapped
// on their own, in huge pages where the system allows. Nothing here walks the bytes one by one,
// whatever the build's optimisation.
#pragma once

#include <cstddef>
#include <cstdint>

namespace glim::display {

class PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(const PixelBuffer& other);
    PixelBuffer(PixelBuffer&& other) noexcept { swap(other); }
    PixelBuffer& operator=(PixelBuffer other) noexcept {
        swap(other);
        return *this;
    }
    ~PixelBuffer();

    uint8_t* data() { return bytes_; }
    const uint8_t* data() const { return bytes_; }
    uint8_t* begin() { return bytes_; }
    uint8_t* end() { return bytes_ + size_; }
    const uint8_t* begin() const { return bytes_; }
    const uint8_t* end() const { return bytes_ + size_; }
    uint8_t& operator[](size_t at) { return bytes_[at]; }
    uint8_t operator[](size_t at) const { return bytes_[at]; }
    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }

    // Growing within the capacity, the added bytes keep what they last held; growing beyond
    // it, they are fresh storage, so zero. Throws std::bad_alloc, leaving the buffer as it was.
    void resize(size_t size);
    void assign(const uint8_t* first, const uint8_t* last);
    void clear() { size_ = 0; }
    void swap(PixelBuffer& other) noexcept;

    friend bool operator==(const PixelBuffer& a, const PixelBuffer& b);

private:
    // Takes `fresh` storage of `capacity` bytes in place of the present one.
    void adopt(uint8_t* fresh, size_t capacity);

    uint8_t* bytes_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace glim::display
