#include "capture.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "display/screen.h"

namespace glim::display {

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

// libpng reports errors by longjmp: nothing with a destructor may be created inside.
bool write_rows(FILE* file, int width, int height, png_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool write_capture(const Screen& screen, const std::string& path, std::string& error) {
    int width = screen.width(), height = screen.height();
    if (width <= 0 || height <= 0) {
        error = "the screen is not configured";
        return false;
    }
    std::vector<uint32_t> rgb(static_cast<size_t>(width) * height);
    screen.to_rgb(rgb.data());
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < rgb.size(); ++i) {
        bytes[i * 3] = static_cast<uint8_t>(rgb[i] >> 16);
        bytes[i * 3 + 1] = static_cast<uint8_t>(rgb[i] >> 8);
        bytes[i * 3 + 2] = static_cast<uint8_t>(rgb[i]);
    }
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y) rows[y] = bytes.data() + static_cast<size_t>(y) * width * 3;
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    if (!write_rows(file.get(), width, height, rows.data())) {
        error = "cannot encode " + path;
        return false;
    }
    if (std::fflush(file.get()) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace glim::display
