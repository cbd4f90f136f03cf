// The show in a real SDL window under Xvfb: a screenshot of the root window shows the
// picture, the cursor is hidden over it, and a key sent with xdotool ends the program.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/png_reader.h"
#include "tests/engine/picture_files.h"
#include "tests/support/headless.h"
#include "tests/support/x_server.h"

namespace engine_test {
namespace {

using namespace glim::testing;

uint32_t Cells(int x, int y) { return Blocks(x, y, 16); }

TEST(ShowRealWindow, ShowsThePictureHidesTheCursorAndEndsOnAKey) {
    std::string xvfbBinary = find_on_path("Xvfb");
    if (xvfbBinary.empty()) GTEST_SKIP() << "Xvfb is not installed";
    std::string xdotool = find_on_path("xdotool"), import = find_on_path("import");
    ASSERT_FALSE(xdotool.empty()) << "xdotool is missing (tools/install-deps.sh installs it)";
    ASSERT_FALSE(import.empty()) << "ImageMagick is missing (tools/install-deps.sh installs it)";

    Xvfb server(xvfbBinary, "800x600x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    std::string prefix = make_temp_dir("engine-x");
    WriteBmp24(prefix + "/drive_c/PICS/ROSE.BMP", 200, 100, Cells);
    std::filesystem::create_directories(prefix + "/drive_c/WINDOWS");
    std::ofstream(prefix + "/drive_c/WINDOWS/CONTROL.INI")
        << "[Glimmerframes]\r\nbCol=[30,60,90]\r\nVals=[3,3,1,0]\r\nBmp=C:\\PICS\\ROSE.BMP\r\n";

    RunOptions show;
    show.display = "sdl";
    show.prefix = prefix;
    show.environment = {"DISPLAY=" + server.display(), "WAYLAND_DISPLAY=", "GLIM_LEAK_REPORT=1"};
    show.timeout_seconds = 30;
    RunResult shown;
    std::thread running([&] { shown = run_program(build_path("glimview"), show); });

    RunOptions tool;
    tool.environment = {"DISPLAY=" + server.display()};
    tool.timeout_seconds = 10;
    auto run = [&](const std::string& binary, std::vector<std::string> arguments) {
        tool.arguments = std::move(arguments);
        return run_program(binary, tool);
    };
    // Wait for the window, then let the show draw for a moment.
    RunResult found;
    for (int attempt = 0; attempt < 10; ++attempt) {
        found = run(xdotool, {"search", "--sync", "--name", "^Glimmerframes$"});
        if (found.exit_code == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // The first frames may still be on their way: take screenshots until one shows the show.
    std::string shot = prefix + "/root.png";
    RunResult grabbed;
    Image image;
    for (int attempt = 0; attempt < 20; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        grabbed = run(import, {"-window", "root", shot});
        if (grabbed.exit_code == 0 && read_png(shot, image) && image.width == 800 &&
            image.pixels[10 * 800 + 10] == 0x1E3C5Au && image.pixels[300 * 800 + 400] != 0x1E3C5Au)
            break;
    }
    // The pointer stays where the show found it (a move would end the show).
    RunResult cursor = run(build_path("cursor_probe"), {});
    // The key goes through XTEST to the focused window: sent to the window itself, its release
    // would find the window already gone whenever the show ends on the press.
    RunResult focused = run(xdotool, {"search", "--name", "^Glimmerframes$", "windowfocus", "--sync"});
    RunResult sent = run(xdotool, {"key", "space"});
    running.join();

    EXPECT_EQ(found.exit_code, 0) << found.err;
    EXPECT_EQ(grabbed.exit_code, 0) << grabbed.err;
    EXPECT_EQ(focused.exit_code, 0) << focused.err;
    EXPECT_EQ(sent.exit_code, 0) << sent.err;
    EXPECT_FALSE(shown.timed_out) << shown.err;
    EXPECT_EQ(shown.exit_code, 0) << shown.err;
    EXPECT_EQ(shown.err.find("leak:"), std::string::npos) << shown.err;
    EXPECT_EQ(cursor.exit_code, 0) << cursor.err;
    EXPECT_EQ(cursor.out, "0\n") << "visible cursor pixels";

    // Full screen at 800 x 600: the picture centred at its own size, the rest background.
    ASSERT_EQ(image.width, 800);
    auto at = [&](int x, int y) { return image.pixels[static_cast<size_t>(y) * image.width + x]; };
    EXPECT_EQ(at(10, 10), 0x1E3C5Au);
    EXPECT_EQ(at(790, 590), 0x1E3C5Au);
    int wrong = 0;  // the middle of every cell
    for (int y = 8; y < 100; y += 16)
        for (int x = 8; x < 200; x += 16)
            if (at(300 + x, 250 + y) != Cells(x, y)) ++wrong;
    EXPECT_EQ(wrong, 0);
    if (!HasFailure()) remove_tree(prefix);
}

}  // namespace
}  // namespace engine_test
