// glimview /c in a real window under Xvfb: an ordinary window of the setup dialog's size,
// centred on the X screen, with the pointer showing, growing to take in the About box while
// it is open; a click on Cancel ends it with 0.
#include <filesystem>
#include <sstream>

#include "resources/resource_ids.h"
#include "setup_run.h"
#include "tests/support/x_server.h"

namespace {

struct DialogLayout {
    int width = 0, height = 0;
    POINT cancel = {0, 0};  // from the dialog's top-left corner
    POINT logo = {0, 0};
};

// The setup dialog's size and its Cancel button, measured in-process: neither depends on
// the screen's size.
DialogLayout MeasureDialog() {
    DialogLayout layout;
    setup_test::SetupRun run(24, nullptr);
    run.then([&](HWND dialog) {
        RECT r;
        GetWindowRect(dialog, &r);
        layout.width = r.right - r.left;
        layout.height = r.bottom - r.top;
        POINT cancel = run.centre_of(dialog, IDCANCEL);
        layout.cancel = POINT{(int16_t)(cancel.x - r.left), (int16_t)(cancel.y - r.top)};
        POINT logo = run.centre_of(dialog, kSetupLogoMark);
        layout.logo = POINT{(int16_t)(logo.x - r.left), (int16_t)(logo.y - r.top)};
        run.platform.key(VK_ESCAPE);
    });
    run.run();
    return layout;
}

TEST(SetupRealWindow, IsADesktopWindowOfTheDialogsSizeAndCancelEndsIt) {
    std::string xvfb = glim::testing::find_on_path("Xvfb");
    std::string probe = glim::testing::build_path("cursor_probe");
    if (xvfb.empty() || glim::testing::find_on_path("xdotool").empty())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    if (!std::filesystem::exists(probe)) GTEST_SKIP() << "cursor_probe was not built (no XFixes)";
    DialogLayout layout = MeasureDialog();
    ASSERT_GT(layout.width, 0);
    glim::testing::Xvfb server(xvfb, "1024x768x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    std::string prefix = glim::testing::make_temp_dir("glimview-setup-x");
    std::filesystem::create_directories(prefix + "/drive_c/WINDOWS");
    std::ostringstream script;
    script << "GLIM_PREFIX='" << prefix << "' GLIM_DISPLAY=sdl GLIM_LEAK_REPORT=1 '"
           << glim::testing::build_path("glimview") << "' /c & setup=$!\n"
           << "window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Glimmerframes$' | head -1)\n"
           << "[ -n \"$window\" ] || exit 3\n"
           << "eval $(xdotool getwindowgeometry --shell $window)\n"
           << "echo \"window $X,$Y ${WIDTH}x$HEIGHT\"\n"
           // The pointer rests in the middle of the X screen, over the dialog.
           << "for i in $(seq 100); do seen=$('" << probe << "'); [ \"$seen\" != 0 ] && break; sleep 0.1; done\n"
           << "echo \"cursor pixels $seen\"\n"
           // The About box opens below and right of the dialog: the window grows to hold both.
           << "xdotool mousemove $((X + " << layout.logo.x << ")) $((Y + " << layout.logo.y << ")) click 1\n"
           << "sleep 0.5; eval $(xdotool getwindowgeometry --shell $window | sed s/^/ABOUT_/)\n"
           << "echo \"with About $ABOUT_X,$ABOUT_Y grew $((ABOUT_WIDTH > WIDTH && ABOUT_HEIGHT > HEIGHT))\"\n"
           << "xdotool key Escape; sleep 0.5\n"
           << "eval $(xdotool getwindowgeometry --shell $window)\n"
           << "echo \"back to ${WIDTH}x$HEIGHT\"\n"
           << "xdotool mousemove $((X + " << layout.cancel.x << ")) $((Y + " << layout.cancel.y << "))\n"
           << "xdotool click 1\n"
           << "wait $setup; echo \"setup exit $?\"\n";
    glim::testing::RunOptions options;
    options.prefix = prefix;
    options.arguments = {"-c", script.str()};
    options.environment = {"WAYLAND_DISPLAY=", "DISPLAY=" + server.display()};
    options.timeout_seconds = 60;
    glim::testing::RunResult result = glim::testing::run_program("/bin/bash", options);
    std::ostringstream expected;
    expected << "window " << (1024 - layout.width) / 2 << "," << (768 - layout.height) / 2 << " " << layout.width
             << "x" << layout.height << "\n";
    EXPECT_NE(result.out.find(expected.str()), std::string::npos) << result.out << result.err;
    std::ostringstream grown;
    grown << "with About " << (1024 - layout.width) / 2 << "," << (768 - layout.height) / 2 << " grew 1\n"
          << "back to " << layout.width << "x" << layout.height << "\n";
    EXPECT_NE(result.out.find(grown.str()), std::string::npos) << result.out << result.err;
    EXPECT_EQ(result.out.find("cursor pixels 0"), std::string::npos) << result.out << result.err;
    EXPECT_NE(result.out.find("setup exit 0"), std::string::npos) << result.out << result.err;
    EXPECT_EQ(result.err.find("leak:"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(prefix + "/drive_c/WINDOWS/CONTROL.INI"));
    glim::testing::remove_tree(prefix);
}

}  // namespace
