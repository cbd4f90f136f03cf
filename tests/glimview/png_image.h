// Captures read back for checks: RGB pixels of a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3

    bool load(const std::string& path);
    uint32_t pixel(int x, int y) const;  // 0x00RRGGBB
    // Pixels of the rectangle [left, right) x [top, bottom) that are not `colour`.
    int count_other(int left, int top, int right, int bottom, uint32_t colour) const;
};
