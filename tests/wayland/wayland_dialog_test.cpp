// Dialogs on a headless sway: the setup is an ordinary window of the dialog's size, Escape
// ends it writing nothing; at GLIM_SCALE=2, or on a screen 3840 pixels wide, it is twice the
// size with every pixel repeated.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "wayland_run.h"

namespace wayland_test {
namespace {

using namespace glim::testing;
using desktop_test::WaitFor;

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct DialogShot {
    int width = 0, height = 0;
    bool fullscreen = true;
    Image image;
};

// Runs `glimview /c` until its window shows, takes it, then ends it with Escape.
DialogShot SetupWindow(const std::string& output_size, const std::vector<std::string>& environment,
                       std::string& control_ini_before, std::string& control_ini_after, RunResult& result) {
    DialogShot shot;
    SwayServer sway(output_size);
    EXPECT_TRUE(sway.running()) << "sway did not start";
    if (!sway.running()) return shot;
    std::string prefix = make_temp_dir("wayland-setup");
    desktop_test::WriteShow(prefix, 3);
    std::string ini = prefix + "/drive_c/WINDOWS/CONTROL.INI";
    control_ini_before = FileText(ini);
    GlimviewOnSway setup(sway, prefix, {"/c"}, environment);
    int x = 0, y = 0;
    // Shown once its title bar (the dialog's caption, dark blue) has reached the screen.
    EXPECT_TRUE(WaitFor([&] {
        if (setup.ended() || !sway.our_window(x, y, shot.width, shot.height, shot.fullscreen)) return false;
        return sway.screenshot_region(x, y, shot.width, shot.height, shot.image) && shot.image.width == shot.width &&
               shot.image.pixels[static_cast<size_t>(shot.width) * 4 + shot.width / 2] == 0x000080;
    }, 30)) << "the setup window never showed";
    EXPECT_EQ(sway.type({"-k", "Escape"}).exit_code, 0);
    result = setup.wait();
    control_ini_after = FileText(ini);
    remove_tree(prefix);
    return shot;
}

TEST(WaylandDialogs, TheSetupIsAWindowOfItsSizeAtTheChosenScaleAndEscapeEndsItWritingNothing) {
    if (std::string missing = SwayServer::missing_tools(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    struct Case {
        const char* output;
        const char* scale;  // GLIM_SCALE, empty: unset
        int scale_shown;
    };
    std::vector<DialogShot> shots;
    for (const Case& c : {Case{"1920x1080", "", 1}, Case{"1920x1080", "2", 2}, Case{"3840x2160", "", 2}}) {
        std::string before, after;
        RunResult result;
        DialogShot shot = SetupWindow(c.output, {std::string("GLIM_SCALE=") + c.scale}, before, after, result);
        std::string name = std::string(c.output) + " GLIM_SCALE=" + c.scale;
        EXPECT_FALSE(shot.fullscreen) << name;
        EXPECT_EQ(shot.width, 550 * c.scale_shown) << name;
        EXPECT_EQ(shot.height, 264 * c.scale_shown) << name;
        EXPECT_EQ(result.exit_code, 0) << name << ": " << result.err;
        EXPECT_EQ(before, after) << name;
        EXPECT_EQ(result.err.find("leak:"), std::string::npos) << result.err;
        shots.push_back(std::move(shot));
    }
    // The doubled window is the single one with every pixel repeated twice each way.
    const Image& single = shots[0].image;
    const Image& doubled = shots[1].image;
    ASSERT_EQ(single.width * 2, doubled.width);
    ASSERT_EQ(single.height * 2, doubled.height);
    int wrong = 0;
    for (int y = 0; y < doubled.height; ++y)
        for (int x = 0; x < doubled.width; ++x)
            if (doubled.pixels[static_cast<size_t>(y) * doubled.width + x] !=
                single.pixels[static_cast<size_t>(y / 2) * single.width + x / 2])
                ++wrong;
    EXPECT_EQ(wrong, 0);
}

// The compositor's close (sway's kill binding) is the window manager's close: the setup is
// cancelled, nothing written.
TEST(WaylandDialogs, TheCompositorsCloseCancelsTheSetup) {
    if (std::string missing = SwayServer::missing_tools(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    SwayServer sway;
    ASSERT_TRUE(sway.running()) << "sway did not start";
    std::string prefix = make_temp_dir("wayland-close");
    desktop_test::WriteShow(prefix, 3);
    std::string ini = prefix + "/drive_c/WINDOWS/CONTROL.INI";
    std::string before = FileText(ini);
    GlimviewOnSway setup(sway, prefix, {"/c"});
    int x, y, width, height;
    bool fullscreen;
    ASSERT_TRUE(WaitFor([&] { return setup.ended() || sway.our_window(x, y, width, height, fullscreen); }, 30));
    EXPECT_TRUE(sway.command("[app_id=glimmerframes] kill"));
    EXPECT_TRUE(WaitFor([&] { return setup.ended(); }, 15));
    const RunResult& result = setup.wait();
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(FileText(ini), before);
    if (!HasFailure()) remove_tree(prefix);
}

}  // namespace
}  // namespace wayland_test
