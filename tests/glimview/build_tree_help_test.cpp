// Help of the setup run straight from the build tree, started from elsewhere: the help file
// beside the binary opens; a copy of the binary with no help file anywhere says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "png_image.h"
#include "tests/support/headless.h"

namespace {

namespace fs = std::filesystem;

struct HelpRun {
    std::string folder = glim::testing::make_temp_dir("help");  // prefix, working directory, capture
    ~HelpRun() { glim::testing::remove_tree(folder); }

    // The setup, Help pressed, the screen a moment later.
    PngImage PressHelp(const std::string& program) {
        glim::testing::RunOptions options;
        options.prefix = folder + "/prefix";
        options.working_dir = folder;
        options.script_dir = folder;
        options.script = "500 key Alt+H\n1200 capture " + folder + "/help.png\n1300 end\n";
        options.arguments = {"/c"};
        fs::create_directories(options.prefix);
        glim::testing::RunResult result = glim::testing::run_program(program, options);
        EXPECT_EQ(result.exit_code, 124) << result.err;  // still open when the script ended
        PngImage image;
        EXPECT_TRUE(image.load(folder + "/help.png"));
        return image;
    }
};

int CountOf(const PngImage& image, int left, int top, int right, int bottom, bool (*match)(uint32_t)) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) count += match(image.pixel(x, y));
    return count;
}

TEST(BuildTreeHelp, TheHelpFileBesideTheBinaryOpens) {
    HelpRun run;
    PngImage image = run.PressHelp(glim::testing::build_path("glimview"));
    ASSERT_GT(image.width, 0);
    // The help window's white text field at 3,4 (M_WindowPosition), left of the setup dialog,
    // where the desktop is otherwise black.
    EXPECT_GT(CountOf(image, 8, 200, 40, 260, [](uint32_t p) { return p == 0xFFFFFF; }), 32 * 60 / 2);
}

TEST(BuildTreeHelp, NoHelpFileAnywhereIsToldInAMessageBox) {
    HelpRun run;
    const std::string program = run.folder + "/glimview";
    fs::copy_file(glim::testing::build_path("glimview"), program);
    PngImage image = run.PressHelp(program);
    ASSERT_GT(image.width, 0);
    // The box's exclamation sign, left of its text in the middle of the screen.
    EXPECT_GT(CountOf(image, 80, 190, 160, 260,
                      [](uint32_t p) { return (p >> 16) >= 0xC0 && ((p >> 8) & 0xFF) >= 0xC0 && (p & 0xFF) < 0x40; }),
              100);
    EXPECT_EQ(CountOf(image, 8, 200, 40, 260, [](uint32_t p) { return p == 0xFFFFFF; }), 0);
}

}  // namespace
