// Small packed DIBs built in code, for the drawing tests and the DIB fuzz target's seeds.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "api.h"

namespace glim::testing {

// Header, colour table (0x00RRGGBB each) and rows as given (already padded or encoded).
// biClrUsed is `colours_used`, or the size of the table given when that is 0.
inline std::vector<uint8_t> build_packed_dib(int width, int height, int bits, uint32_t compression,
                                             const std::vector<uint32_t>& colours, const std::vector<uint8_t>& rows,
                                             uint32_t colours_used = 0) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bits);
    header.biCompression = compression;
    header.biSizeImage = static_cast<DWORD>(rows.size());
    header.biClrUsed = colours_used ? colours_used : bits <= 8 ? static_cast<DWORD>(colours.size()) : 0;
    std::vector<uint8_t> dib(sizeof header + colours.size() * 4 + rows.size());
    std::memcpy(dib.data(), &header, sizeof header);
    for (size_t i = 0; i < colours.size(); ++i) {
        uint32_t c = colours[i];
        uint8_t quad[4] = {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 0};
        std::memcpy(dib.data() + sizeof header + 4 * i, quad, 4);
    }
    if (!rows.empty()) std::memcpy(dib.data() + sizeof header + colours.size() * 4, rows.data(), rows.size());
    return dib;
}

}  // namespace glim::testing
