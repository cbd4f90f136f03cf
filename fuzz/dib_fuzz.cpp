// Packed DIBs (header, colour table, rows or RLE stream) converted to device bitmaps of the
// palette, monochrome and true-colour depths. The input buffer is exactly the DIB, so any
// read past it is caught.
#include <cstdint>
#include <vector>

#include "api.h"
#include "display/screen.h"
#include "gdi/dib.h"
#include "tests/gdi/dib_builder.h"

namespace {
using glim::testing::build_packed_dib;
const std::vector<uint32_t> kFour = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = glim::display::screen().configure(32, 32, 8);
    (void)ready;
    glim::gdi::DibParts parts;
    if (!glim::gdi::parse_packed_dib(data, size, parts)) return 0;
    glim::gdi::DibGeometry geometry;
    if (!glim::gdi::dib_geometry(parts.header_bytes, geometry)) return 0;
    // Large but valid bitmaps only cost time here.
    if (int64_t(geometry.width) * geometry.height > (int64_t{1} << 20)) return 0;
    for (int depth : {24, 16, 8, 4, 1}) {
        glim::gdi::BitmapObject out;
        glim::gdi::convert_dib(parts, glim::gdi::display_dc(), depth, out);
    }
    return 0;
}

std::vector<std::vector<uint8_t>> FuzzSeeds() {
    return {
        build_packed_dib(3, 2, 1, BI_RGB, {0x000000, 0xFFFFFF}, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}),
        build_packed_dib(3, 2, 4, BI_RGB, kFour, {0x12, 0x30, 0, 0, 0x32, 0x10, 0, 0}),
        build_packed_dib(2, 2, 8, BI_RGB, kFour, {0, 1, 0, 0, 2, 3, 0, 0}),
        build_packed_dib(2, 1, 24, BI_RGB, {}, {1, 2, 3, 4, 5, 6, 0, 0}),
        build_packed_dib(1, 1, 32, BI_RGB, {}, {1, 2, 3, 0}),
        build_packed_dib(4, 3, 8, BI_RLE8, kFour, {3, 1, 1, 2, 0, 0, 0, 4, 3, 2, 1, 3, 0, 2, 1, 1, 2, 2, 0, 1}),
        build_packed_dib(5, 2, 4, BI_RLE4, kFour, {5, 0x12, 0, 0, 0, 3, 0x32, 0x10, 0, 1}),
    };
}
