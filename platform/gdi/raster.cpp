/*
 * Paints a rectangle through each clip rectangle of a canvas, combining a pattern with the pixels
 * already there. The clip rectangles must lie within the surface, because rows and columns are not
 * checked against its size.
 */
#include "raster.h"

#include "gdi/colour.h"

namespace glim::gdi {

namespace {
template <class Pixel>
void fill_row(uint8_t* row, int left, int right, Pixel value) {
    Pixel* p = reinterpret_cast<Pixel*>(row) + left;
    for (int x = left; x < right; ++x) *p++ = value;
}
}  // namespace

void raster_rect(Canvas& canvas, const Rect& rect, uint8_t rop, uint32_t pattern) {
    display::Surface& s = *canvas.surface;
    uint32_t mask = pixel_mask(s.depth);
    canvas.wrote(rect);
    for (const Rect& clip : canvas.clip) {
        Rect r = rect.intersect(clip);
        if (r.empty()) continue;
        for (int y = r.top; y < r.bottom; ++y) {
            uint8_t* row = s.row(y);
            // These three operations ignore the destination: the result is the pattern, all zeros
            // or all ones. One masked value therefore serves the whole row and no pixel is read
            // back.
            if (rop == 0xF0 || rop == 0x00 || rop == 0xFF) {
                uint32_t value = apply_rop(rop, pattern, 0, 0) & mask;
                switch (s.bytes_per_pixel) {
                case 4: fill_row<uint32_t>(row, r.left, r.right, value); break;
                case 2: fill_row<uint16_t>(row, r.left, r.right, static_cast<uint16_t>(value)); break;
                default: fill_row<uint8_t>(row, r.left, r.right, static_cast<uint8_t>(value)); break;
                }
                continue;
            }
            for (int x = r.left; x < r.right; ++x)
                write_pixel(s, x, y, apply_rop(rop, pattern, 0, read_pixel(s, x, y)) & mask);
        }
    }
}

}  // namespace glim::gdi
