// The one software rasteriser under every drawing call: rectangles of device pixels on a
// surface, cut by a canvas's clip rectangles, combined by a ternary raster operation.
#pragma once

#include <cstdint>
#include <cstring>

#include "display/surface.h"
#include "gdi/objects.h"

namespace glim::gdi {

inline uint32_t read_pixel(const display::Surface& s, int x, int y) {
    const uint8_t* row = s.row(y);
    switch (s.bytes_per_pixel) {
    case 4: { uint32_t v; std::memcpy(&v, row + 4 * x, 4); return v; }
    case 2: { uint16_t v; std::memcpy(&v, row + 2 * x, 2); return v; }
    default: return row[x];
    }
}
inline void write_pixel(display::Surface& s, int x, int y, uint32_t value) {
    uint8_t* row = s.row(y);
    switch (s.bytes_per_pixel) {
    case 4: std::memcpy(row + 4 * x, &value, 4); break;
    case 2: { uint16_t v = static_cast<uint16_t>(value); std::memcpy(row + 2 * x, &v, 2); break; }
    default: row[x] = static_cast<uint8_t>(value); break;
    }
}

// The index byte of a ternary raster operation: bit (P<<2 | S<<1 | D) gives the result.
inline uint8_t rop_index(DWORD rop) { return static_cast<uint8_t>(rop >> 16); }
inline bool rop_uses_source(uint8_t index) { return ((index >> 2) ^ index) & 0x33; }
inline bool rop_uses_pattern(uint8_t index) { return ((index >> 4) ^ index) & 0x0F; }
inline uint32_t apply_rop(uint8_t index, uint32_t p, uint32_t s, uint32_t d) {
    switch (index) {
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x33: return ~s;
    case 0x55: return ~d;
    case 0x5A: return p ^ d;
    case 0x00: return 0;
    case 0xFF: return ~0u;
    default: break;
    }
    uint32_t result = 0;
    for (int i = 0; i < 8; ++i) {
        if (!((index >> i) & 1)) continue;
        result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return result;
}

// Fills a rectangle (surface coordinates) inside the canvas's clip with the operation
// (pattern pixel, destination); the source is unused.
void raster_rect(Canvas& canvas, const Rect& rect, uint8_t rop, uint32_t pattern);
inline void fill_rect(Canvas& canvas, const Rect& rect, uint32_t pixel) { raster_rect(canvas, rect, 0xF0, pixel); }

}  // namespace glim::gdi
