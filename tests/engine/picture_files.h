// Small BMP files written by the tests, with a pixel rule that can be checked on screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace engine_test {

// 0x00RRGGBB for each pixel, (0, 0) the top-left corner.
using PixelRule = std::function<uint32_t(int x, int y)>;

inline void WriteBmp24(const std::string& hostPath, int width, int height, const PixelRule& rule) {
    std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path());
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t imageSize = stride * static_cast<uint32_t>(height);
    std::vector<uint8_t> file(54 + imageSize, 0);
    auto put16 = [&](size_t at, uint32_t v) {
        file[at] = v & 0xFF;
        file[at + 1] = (v >> 8) & 0xFF;
    };
    auto put32 = [&](size_t at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    put16(0, 0x4D42);
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    put16(26, 1);
    put16(28, 24);
    put32(34, imageSize);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = file.data() + 54 + static_cast<size_t>(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            uint32_t c = rule(x, y);
            row[x * 3] = c & 0xFF;
            row[x * 3 + 1] = (c >> 8) & 0xFF;
            row[x * 3 + 2] = (c >> 16) & 0xFF;
        }
    }
    std::ofstream(hostPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

// Blocks of `cell` pixels in colours that differ from block to block and from the
// backgrounds the tests use, so a shifted or scaled copy shows.
inline uint32_t Blocks(int x, int y, int cell) {
    int bx = x / cell, by = y / cell;
    uint32_t r = 40 + (bx * 37) % 200, g = 60 + (by * 53) % 180, b = 90 + ((bx + by) * 29) % 150;
    return r << 16 | g << 8 | b;
}

// Blocks of `cell` pixels in four flat colours, which a 256-colour display shows closely.
inline uint32_t FlatBlocks(int x, int y, int cell) {
    static const uint32_t kColours[] = {0xFF0000, 0x00FF00, 0xFFFF00, 0xFFFFFF};
    return kColours[(x / cell + y / cell) % 4];
}

// A screen bitmap is stretched from one column and one row less than the picture, so the
// pixel shown at (px, py) of the picture is the source pixel there or its neighbour to the
// left or above.
template <class Same>
bool ShowsStretched(uint32_t shown, const PixelRule& rule, int px, int py, Same same) {
    for (int dy = 0; dy <= 1; ++dy)
        for (int dx = 0; dx <= 1; ++dx)
            if (same(shown, rule(px > dx ? px - dx : 0, py > dy ? py - dy : 0))) return true;
    return false;
}

}  // namespace engine_test
