// Device-independent bitmaps to device pixels: 1, 4, 8, 16, 24 and 32 bits of BI_RGB rows
// (bottom-up, or top-down with a negative height) and BI_RLE8 / BI_RLE4 streams.
#pragma once

#include <cstddef>
#include <cstdint>

#include "display/surface.h"
#include "gdi/objects.h"

namespace glim::gdi {

// A DIB's parts. `bits_size` bounds what may be read of the pixel data; SIZE_MAX means
// the caller vouches for uncompressed rows of the size the header declares.
struct DibParts {
    const BITMAPINFOHEADER* header = nullptr;
    const uint8_t* header_bytes = nullptr;  // the header as stored (40 or 12 bytes or more)
    const uint8_t* colours = nullptr;       // RGBQUAD entries, or RGBTRIPLE after a 12-byte header
    int colour_count = 0;
    bool core_header = false;
    const uint8_t* bits = nullptr;
    size_t bits_size = SIZE_MAX;
};

struct DibGeometry {
    int width = 0, height = 0;
    bool top_down = false;
    int bit_count = 0;
    uint32_t compression = BI_RGB;
    size_t stride = 0;
};

// Checks the header fields; false on anything out of range or unsupported.
bool dib_geometry(const uint8_t* header_bytes, DibGeometry& geometry);
// The colour-table entries a header declares (biClrUsed, or 2^bits up to 8 bits).
int dib_colour_count(const uint8_t* header_bytes, const DibGeometry& geometry);
// Splits a packed DIB (header, colour table, rows) of `size` bytes, checking that every
// part lies inside it.
bool parse_packed_dib(const uint8_t* data, size_t size, DibParts& parts);
enum class DibConversion { converted, unsupported, out_of_memory };
// Converts into the bitmap's surface, allocated at `depth`, mapping colours as the DC does.
DibConversion convert_dib(const DibParts& parts, DcObject& dc, int depth, BitmapObject& bitmap);

}  // namespace glim::gdi
