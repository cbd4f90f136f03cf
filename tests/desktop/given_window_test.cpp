// As an xscreensaver hack, glimview draws into a window another program owns, at that
// window's size and nowhere else, goes on when the owner resizes it, and ends when the owner
// destroys the window.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "desktop_show.h"
#include "tests/support/headless.h"
#include "tests/support/x_server.h"

namespace desktop_test {
namespace {

using namespace glim::testing;

TEST(GivenWindow, TheShowFillsAnotherProgramsWindowAtItsSizeAndEndsWithIt) {
    std::string xvfb = find_on_path("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
    Xvfb server(xvfb, "640x480x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    Display* display = XOpenDisplay(server.display().c_str());
    ASSERT_NE(display, nullptr);
    Window root = DefaultRootWindow(display);
    // The owner's window: 320 x 200 at 100,80, black until the show draws.
    Window owned = XCreateSimpleWindow(display, root, 100, 80, 320, 200, 0, 0, 0);
    XMapWindow(display, owned);
    XSync(display, False);

    std::string prefix = make_temp_dir("given-window");
    WriteShow(prefix, 3);
    RunOptions show;
    show.display = "sdl";
    show.prefix = prefix;
    show.arguments = {"--window-id", std::to_string(owned)};
    show.environment = {"DISPLAY=" + server.display(), "WAYLAND_DISPLAY=", "GLIM_LEAK_REPORT=1"};
    show.timeout_seconds = 30;
    RunResult shown;
    std::thread running([&] { shown = run_program(build_path("glimview"), show); });

    // The picture, at its own size, centred in 320 x 200: at 60,50.
    bool drawn = WaitFor([&] {
        return PixelOf(display, owned, 2, 2) == kBackground && PixelOf(display, owned, 60 + 8, 50 + 8) == Cells(8, 8);
    });
    int wrong = 0;
    for (int y = 8; y < 100; y += 16)
        for (int x = 8; x < 200; x += 16)
            if (PixelOf(display, owned, 60 + x, 50 + y) != Cells(x, y)) ++wrong;
    uint32_t corner = PixelOf(display, owned, 319, 199);
    uint32_t outside = PixelOf(display, root, 99, 79);  // nothing drawn beside the window

    // The owner makes it smaller (xscreensaver's settings do with their preview): the show
    // goes on in the corner that fits, on a window surface made anew.
    XResizeWindow(display, owned, 200, 150);
    XSync(display, False);
    bool still_shown = WaitFor([&] {
        return PixelOf(display, owned, 2, 2) == kBackground && PixelOf(display, owned, 60 + 8, 50 + 8) == Cells(8, 8);
    }, 5);

    XDestroyWindow(display, owned);
    XSync(display, False);
    auto destroyed = std::chrono::steady_clock::now();
    running.join();
    auto ended_ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - destroyed).count();
    XCloseDisplay(display);

    EXPECT_TRUE(drawn) << shown.err;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(corner, kBackground);
    EXPECT_TRUE(still_shown) << shown.err;
    EXPECT_NE(outside, kBackground);
    EXPECT_FALSE(shown.timed_out);
    EXPECT_LT(ended_ms, 1000) << "the show outlived its window";
    EXPECT_EQ(shown.exit_code, 0) << shown.err;
    EXPECT_EQ(shown.err.find("leak:"), std::string::npos) << shown.err;
    if (!HasFailure()) remove_tree(prefix);
}

}  // namespace
}  // namespace desktop_test
