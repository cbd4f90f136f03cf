// Pixel storage shared by the screen and device bitmaps. A surface holds pixels in the
// device format of its depth:
//   24 bits: one uint32_t per pixel, 0x00RRGGBB (so blits are row copies);
//   16 bits: one uint16_t per pixel, RGB565;
//    8 bits: one byte per pixel, an index into the system palette;
//    4 bits: one byte per pixel, an index 0..15 into the fixed 16 colours;
//    1 bit : one byte per pixel, 0 black or 1 white (monochrome bitmaps).
#pragma once

#include <cstddef>
#include <cstdint>

#include "pixel_buffer.h"

namespace glim::display {

struct Surface {
    int width = 0;
    int height = 0;
    int depth = 24;
    int bytes_per_pixel = 4;
    int stride = 0;  // bytes per row
    PixelBuffer pixels;
    // Memory lent by the display (a window's own image, see Screen::lend_frame), holding the
    // pixels instead of `pixels` while set, with the same stride.
    uint8_t* lent = nullptr;

    static int bytes_for_depth(int depth) { return depth == 24 ? 4 : depth == 16 ? 2 : 1; }
    // False when the size is out of range or memory is short; the surface is then empty.
    bool allocate(int width, int height, int depth);
    uint8_t* data() { return lent ? lent : pixels.data(); }
    const uint8_t* data() const { return lent ? lent : pixels.data(); }
    uint8_t* row(int y) { return data() + static_cast<size_t>(y) * stride; }
    const uint8_t* row(int y) const { return data() + static_cast<size_t>(y) * stride; }
    // A copy that holds its pixels in memory of its own, whoever holds this one's.
    Surface owned_copy() const;
    bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace glim::display
