// When the X server goes away under a running show, glimview ends at once with a message and
// a nonzero status: never a crash, an abort or a hang.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "desktop_show.h"
#include "tests/support/headless.h"
#include "tests/support/x_server.h"

namespace desktop_test {
namespace {

using namespace glim::testing;

TEST(XServerGone, TheShowEndsAtOnceWithAMessage) {
    std::string xvfb = find_on_path("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
    struct Case {
        const char* name;
        int mode;  // 1 presents every frame; 3 waits for input after its first picture
    };
    for (const Case& c : {Case{"a moving show", 1}, Case{"a still show", 3}}) {
        Xvfb server(xvfb, "640x480x24");
        ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
        std::string prefix = make_temp_dir("server-gone");
        WriteShow(prefix, c.mode);
        RunOptions show;
        show.display = "sdl";
        show.prefix = prefix;
        show.environment = {"DISPLAY=" + server.display(), "WAYLAND_DISPLAY="};
        show.timeout_seconds = 30;
        RunResult shown;
        std::thread running([&] { shown = run_program(build_path("glimview"), show); });

        Display* display = XOpenDisplay(server.display().c_str());
        ASSERT_NE(display, nullptr);
        bool drawn = WaitFor([&] { return PixelOf(display, DefaultRootWindow(display), 2, 2) == kBackground; });
        XCloseDisplay(display);  // before the server goes: our own Xlib would end this test
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        server.kill_now();
        auto killed = std::chrono::steady_clock::now();
        running.join();
        auto ended_ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - killed).count();

        EXPECT_TRUE(drawn) << c.name << ": " << shown.err;
        EXPECT_FALSE(shown.timed_out) << c.name;
        EXPECT_LT(ended_ms, 1000) << c.name;
        EXPECT_FALSE(shown.signalled) << c.name << ": " << shown.err;
        EXPECT_EQ(shown.exit_code, 1) << c.name << ": " << shown.err;
        EXPECT_NE(shown.err.find("the X display went away"), std::string::npos) << c.name << ": " << shown.err;
        if (!HasFailure()) remove_tree(prefix);
    }
}

}  // namespace
}  // namespace desktop_test
