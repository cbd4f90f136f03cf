/*
 * Decodes a PNG into packed RGB bytes through libpng's simplified API, then answers colour queries
 * from them.
 */
#include "png_image.h"

#include <png.h>

#include <cstring>

bool PngImage::load(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Set after the begin call, which fills in the file's own format; the buffer size below
    // depends on it.
    image.format = PNG_FORMAT_RGB;
    rgb.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

uint32_t PngImage::pixel(int x, int y) const {
    // No real pixel has a high byte, so count_other counts points outside the image as different.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFF000000;
    // At width 640, pixel (2, 1) starts at byte (640 + 2) * 3 = 1926.
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

int PngImage::count_other(int left, int top, int right, int bottom, uint32_t colour) const {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (pixel(x, y) != colour) ++count;
    return count;
}
