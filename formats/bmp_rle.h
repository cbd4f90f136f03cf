// Run-length encoded BMP pixel data as the Windows 3.x bitmap format defines BI_RLE8 and
// BI_RLE4: records of (count, value) and the escapes 0 end of line, 1 end of bitmap,
// 2 delta (dx, dy) and 3-255 an absolute run padded to a 16-bit boundary. The picture
// loader's check and the platform's decoder both walk the data through this one function,
// so that whatever the loader accepts is shown as the decoder reads it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace glim::formats {

// Calls put(x, y, index) for every pixel the data sets inside width x height (y 0 is the
// bottom row). A run or absolute record that reaches past the row's last pixel is clipped
// at the width and the walk goes on: ImageMagick writes runs into the row padding, and RLE4
// encoders round an odd width up to whole bytes. False, with the walk stopped, when a record
// leaves the data, sets pixels above the last row, or moves beyond the picture; data that
// simply ends, without an end-of-bitmap record, leaves the rest unset and is accepted.
template <class Put>
bool walk_bmp_rle(const uint8_t* data, size_t size, bool four_bit, int width, int height, Put&& put) {
    int x = 0, y = 0;
    size_t at = 0;
    auto nibble = [](uint8_t byte, int i) { return static_cast<uint8_t>((i & 1) ? (byte & 15) : (byte >> 4)); };
    while (at + 2 <= size) {
        uint8_t first = data[at], second = data[at + 1];
        at += 2;
        if (first > 0) {
            if (y >= height) return false;
            int shown = first < width - x ? first : width - x;
            if (four_bit) {
                for (int i = 0; i < shown; ++i) put(x + i, y, nibble(second, i));
            } else {
                for (int i = 0; i < shown; ++i) put(x + i, y, second);
            }
            x += shown;
            continue;
        }
        switch (second) {
        case 0:  // end of line
            x = 0;
            if (++y > height) return false;
            break;
        case 1:  // end of bitmap
            return true;
        case 2:  // delta
            if (at + 2 > size) return false;
            x += data[at];
            y += data[at + 1];
            at += 2;
            if (x > width || y > height) return false;
            break;
        default: {  // absolute run
            size_t bytes = four_bit ? (size_t{second} + 1) / 2 : second;
            if (bytes > size - at || y >= height) return false;
            int shown = second < width - x ? second : width - x;
            if (four_bit) {
                for (int i = 0; i < shown; ++i) put(x + i, y, nibble(data[at + i / 2], i));
            } else {
                for (int i = 0; i < shown; ++i) put(x + i, y, data[at + i]);
            }
            x += shown;
            size_t padded = bytes + (bytes & 1);
            at += padded < size - at ? padded : size - at;
            break;
        }
        }
    }
    return true;
}

}  // namespace glim::formats
