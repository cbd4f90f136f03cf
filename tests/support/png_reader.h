// Reads a capture (a PNG) back for checks.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace glim::testing {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB
    bool all(uint32_t rgb) const {
        for (uint32_t p : pixels) {
            if (p != rgb) return false;
        }
        return !pixels.empty();
    }
    // How many pixels of this image differ from `small` with each of its pixels repeated
    // `scale` times each way (the sizes are the caller's to check first).
    int differences_from_repeated(const Image& small, int scale) const {
        int differing = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                differing += pixels[static_cast<size_t>(y) * width + x] !=
                             small.pixels[static_cast<size_t>(y / scale) * small.width + x / scale];
        return differing;
    }
};

inline bool read_png(const std::string& path, Image& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    // The row stride of 0 means rows packed without padding, three bytes a pixel, which the i * 3
    // indexing below relies on.
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return false;
    out.width = image.width;
    out.height = image.height;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = (bytes[i * 3] << 16) | (bytes[i * 3 + 1] << 8) | bytes[i * 3 + 2];
    return true;
}

}  // namespace glim::testing
