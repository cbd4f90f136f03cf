// Reading the PNG captures that scripted runs write.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine_test {

// Pixels are three bytes each, red first, in packed rows from the top. A width of 0 marks a failed
// read; at() needs coordinates inside the picture.
struct Capture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    bool ok() const { return width > 0; }
    uint32_t at(int x, int y) const {
        // In a capture 640 wide, (2, 1) starts at byte (640 + 2) * 3 = 1926.
        const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
        return static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
    }
    // Every pixel of the rectangle is `colour`.
    bool area_is(int left, int top, int right, int bottom, uint32_t colour) const {
        // The right and bottom edges are exclusive; an empty rectangle passes.
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (at(x, y) != colour) return false;
        return true;
    }
    int count(uint32_t colour) const {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) n += at(x, y) == colour;
        return n;
    }
};

inline Capture ReadCapture(const std::string& path) {
    Capture capture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return capture;
    // Set before the buffer is sized, so that libpng converts to the layout at() reads.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return capture;
    }
    // Filled in only after a complete read, so ok() stays false on failure.
    capture.width = static_cast<int>(image.width);
    capture.height = static_cast<int>(image.height);
    capture.rgb = std::move(pixels);
    return capture;
}

}  // namespace engine_test
