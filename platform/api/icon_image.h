// Compile-time drawing of an icon resource in the form resources.h describes: a packed DIB
// of 32 x 32 pixels at 32 bits, bottom row first, bytes blue, green, red and the mask
// (0 transparent, 255 opaque). Programs paint their icons with it instead of shipping files.
#pragma once

#include <array>
#include <cstdint>

constexpr int kIconSide = 32;
constexpr int kIconHeaderBytes = 40;
constexpr int kIconBytes = kIconHeaderBytes + kIconSide * kIconSide * 4;
using IconImage = std::array<unsigned char, kIconBytes>;

struct IconPixel {
    uint8_t red, green, blue, alpha;
};
constexpr IconPixel kClearPixel = {0, 0, 0, 0};
constexpr IconPixel OpaquePixel(uint8_t red, uint8_t green, uint8_t blue) {
    return {red, green, blue, 255};
}

namespace icon_image_detail {
constexpr void Put32(IconImage& bytes, int offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}
}  // namespace icon_image_detail

// `paint(x, y)` gives the pixel at column x of row y, row 0 at the top.
template <class Paint>
constexpr IconImage MakeIconImage(Paint paint) {
    using icon_image_detail::Put32;
    IconImage bytes{};
    Put32(bytes, 0, kIconHeaderBytes);
    Put32(bytes, 4, kIconSide);
    Put32(bytes, 8, kIconSide);
    Put32(bytes, 12, 1 | (32u << 16));  // one plane, 32 bits per pixel
    Put32(bytes, 20, kIconSide * kIconSide * 4);
    for (int y = 0; y < kIconSide; ++y) {
        for (int x = 0; x < kIconSide; ++x) {
            IconPixel p = paint(x, y);
            int offset = kIconHeaderBytes + ((kIconSide - 1 - y) * kIconSide + x) * 4;
            bytes[offset + 0] = p.blue;
            bytes[offset + 1] = p.green;
            bytes[offset + 2] = p.red;
            bytes[offset + 3] = p.alpha;
        }
    }
    return bytes;
}
