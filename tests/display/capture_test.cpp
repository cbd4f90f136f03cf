#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <vector>

#include "display/capture.h"
#include "display/screen.h"
#include "support/headless.h"

using namespace glim;

namespace {

// Reads a PNG back as 0x00RRGGBB pixels; false when it is not an 8-bit RGB image.
bool read_png(const std::string& path, int& width, int& height, std::vector<uint32_t>& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return false;
    width = image.width;
    height = image.height;
    pixels.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (bytes[i * 3] << 16) | (bytes[i * 3 + 1] << 8) | bytes[i * 3 + 2];
    return true;
}

TEST(Capture, WritesTheVisibleColoursAtEveryDepth) {
    for (int depth : {4, 8, 16, 24}) {
        SCOPED_TRACE(depth);
        glim::testing::HeadlessPlatform platform(8, 4, depth);
        display::Surface& frame = display::screen().frame();
        // One pixel set in device format: a colour each depth shows exactly.
        switch (depth) {
        case 24: reinterpret_cast<uint32_t*>(frame.row(1))[2] = 0xFF0000; break;
        case 16: reinterpret_cast<uint16_t*>(frame.row(1))[2] = 0xF800; break;
        case 8: frame.row(1)[2] = 249; break;  // a static red
        case 4: frame.row(1)[2] = 9; break;
        }
        std::string path = platform.prefix() + "/frame.png";
        std::string error;
        ASSERT_TRUE(display::write_capture(display::screen(), path, error)) << error;
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(read_png(path, width, height, pixels));
        ASSERT_EQ(width, 8);
        ASSERT_EQ(height, 4);
        EXPECT_EQ(pixels[1 * 8 + 2], 0xFF0000u);
        EXPECT_EQ(pixels[0], 0u);
        EXPECT_EQ(pixels[3 * 8 + 7], 0u);
    }
}

TEST(Capture, AnUnwritablePathIsAnError) {
    glim::testing::HeadlessPlatform platform(8, 4, 24);
    std::string error;
    EXPECT_FALSE(display::write_capture(display::screen(), "/nonexistent/dir/x.png", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

}  // namespace
