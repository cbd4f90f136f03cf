// The password prompt over the show on a wide screen: at the dialogs' scale (twice its size
// from 2560 pixels on, as GLIM_SCALE may say otherwise), while the show around it is not
// scaled; it stays where its rule puts it, centred across and at 0.6 of the room down.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/headless.h"
#include "tests/support/png_reader.h"

namespace {

const uint32_t kBackground = 0x033AFF;  // red 3, green 58, blue 255

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

// The prompt raised by a key over a protected show of mode 0, which draws only the
// background: everything that is not the background.
Box Prompt(int width, int height, const std::string& scale) {
    std::string prefix = glim::testing::make_temp_dir("prompt-scale");
    std::filesystem::create_directories(prefix + "/drive_c/WINDOWS");
    std::filesystem::create_directories(prefix + "/drive_c/PICS");
    std::filesystem::copy_file(glim::testing::build_path("samples/pictures/sunset4.bmp"),
                               prefix + "/drive_c/PICS/STILL.BMP");
    std::ofstream(prefix + "/drive_c/WINDOWS/CONTROL.INI")
        << "[Glimmerframes]\nBmp=C:\\PICS\\STILL.BMP\nVals=[0,1,1,1]\n";
    const std::string capture = prefix + "/prompt.png";
    glim::testing::RunOptions options;
    options.display = "headless:" + std::to_string(width) + "x" + std::to_string(height) + "x24";
    options.script = "300 key A\n800 capture " + capture + "\n900 end\n";
    options.prefix = prefix;
    if (!scale.empty()) options.environment = {"GLIM_SCALE=" + scale};
    glim::testing::RunResult result = glim::testing::run_program(glim::testing::build_path("glimview"), options);
    EXPECT_EQ(result.exit_code, 124) << result.err;  // the prompt still open
    glim::testing::Image image;
    EXPECT_TRUE(glim::testing::read_png(capture, image));
    Box box;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixels[static_cast<size_t>(y) * image.width + x] != kBackground) {
                box.left = std::min(box.left, x), box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1), box.bottom = std::max(box.bottom, y + 1);
            }
    glim::testing::remove_tree(prefix);
    // Where the prompt's rule puts it on this screen.
    EXPECT_EQ(box.left, (width - box.width()) / 2);
    EXPECT_EQ(box.top, static_cast<int>((height - box.height()) * 0.6f));
    return box;
}

TEST(PromptScale, TwiceTheSizeOnA4kScreenAsTheDialogsAreAndAsGlimScaleSays) {
    const Box full_hd = Prompt(1920, 1080, "");
    ASSERT_GT(full_hd.width(), 200);
    ASSERT_LT(full_hd.width(), 500);
    const struct {
        const char* scale;
        int times;
    } cases[] = {{"", 2}, {"3", 3}, {"1", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("GLIM_SCALE=") + c.scale);
        const Box ultra_hd = Prompt(3840, 2160, c.scale);
        // Its inside grows by the scale; the frame and the caption bar keep their sizes.
        EXPECT_LE(ultra_hd.width(), full_hd.width() * c.times);
        EXPECT_GE(ultra_hd.width(), full_hd.width() * c.times - 8 * c.times);
        EXPECT_LE(ultra_hd.height(), full_hd.height() * c.times);
        EXPECT_GE(ultra_hd.height(), full_hd.height() * c.times - 30 * c.times);
    }
}

}  // namespace
