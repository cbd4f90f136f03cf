#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "display/headless/capture.h"
#include "display/screen.h"
#include "support/headless.h"
#include "support/png_reader.h"

using namespace glim;

namespace {

TEST(Capture, WritesTheVisibleColoursAtEveryDepth) {
    for (int depth : {4, 8, 16, 24}) {
        SCOPED_TRACE(depth);
        glim::testing::HeadlessPlatform platform(8, 4, depth);
        display::Surface& frame = display::screen().frame();
        // One pixel set in device format: a colour each depth shows exactly.
        switch (depth) {
        case 24: reinterpret_cast<uint32_t*>(frame.row(1))[2] = 0xFF0000; break;
        // Red is the top five bits of a 5-6-5 pixel, 31 << 11 = 0xF800. It has to widen to a full
        // 0xFF in the file, not 0xF8.
        case 16: reinterpret_cast<uint16_t*>(frame.row(1))[2] = 0xF800; break;
        case 8: frame.row(1)[2] = 249; break;  // a static red
        // At depth 4 a pixel still takes a whole byte, so column 2 is byte 2.
        case 4: frame.row(1)[2] = 9; break;
        }
        std::string path = platform.prefix() + "/frame.png";
        std::string error;
        ASSERT_TRUE(display::write_capture(display::screen(), path, error)) << error;
        glim::testing::Image image;
        ASSERT_TRUE(glim::testing::read_png(path, image));
        ASSERT_EQ(image.width, 8);
        ASSERT_EQ(image.height, 4);
        // Row 1, column 2 is index 10. The first and last pixels, 0 and 31, must stay black.
        EXPECT_EQ(image.pixels[1 * 8 + 2], 0xFF0000u);
        EXPECT_EQ(image.pixels[0], 0u);
        EXPECT_EQ(image.pixels[3 * 8 + 7], 0u);
    }
}

TEST(Capture, AnUnwritablePathIsAnError) {
    glim::testing::HeadlessPlatform platform(8, 4, 24);
    std::string error;
    EXPECT_FALSE(display::write_capture(display::screen(), "/nonexistent/dir/x.png", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

}  // namespace
