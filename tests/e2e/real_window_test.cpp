// The SDL backend in a real X server: Xvfb, the demo in a 320x240 window, a key sent with
// xdotool, seen by the window procedure as WM_KEYDOWN.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "support/png_reader.h"
#include "support/headless.h"
#include "support/x_server.h"

using namespace glim::testing;

namespace {

TEST(RealWindow, AKeySentToTheSdlWindowReachesTheWindowProcedure) {
    std::string xvfb_binary = find_on_path("Xvfb");
    if (xvfb_binary.empty()) GTEST_SKIP() << "Xvfb is not installed";
    std::string xdotool = find_on_path("xdotool");
    ASSERT_FALSE(xdotool.empty()) << "xdotool is missing (tools/install-deps.sh installs it)";

    Xvfb server(xvfb_binary, "640x480x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";

    RunOptions demo;
    demo.display = "sdl:320x240";
    demo.arguments = {"/keys"};
    demo.environment = {"DISPLAY=" + server.display(), "WAYLAND_DISPLAY="};
    demo.timeout_seconds = 30;
    RunResult demo_run;
    std::atomic<bool> demo_ended{false};
    std::thread running([&] {
        demo_run = run_program(build_path("glimdemo"), demo);
        demo_ended = true;
    });

    RunOptions x_client;
    x_client.environment = {"DISPLAY=" + server.display()};
    x_client.timeout_seconds = 10;
    x_client.arguments = {"search", "--sync", "--name", "^Glimmerframes$"};
    RunResult found = run_program(xdotool, x_client);
    EXPECT_EQ(found.exit_code, 0) << found.err;

    // What the server shows: the window's frames, centred on the black root window.
    std::string import_binary = find_on_path("import");
    if (!import_binary.empty()) {
        std::string shot_dir = make_temp_dir("shot");
        std::string shot = shot_dir + "/root.png";
        x_client.arguments = {"-window", "root", shot};
        Image image;
        bool shown = false;
        for (int attempt = 0; attempt < 20 && !shown; ++attempt) {
            run_program(import_binary, x_client);
            shown = read_png(shot, image) && image.width == 640 &&
                    image.pixels[240 * 640 + 320] == 0x0000FF;
            if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        EXPECT_TRUE(shown) << "the window's blue never reached the screen";
        if (shown) {
            EXPECT_EQ(image.pixels[130 * 640 + 170], 0x0000FFu);  // inside, near its corner
            EXPECT_EQ(image.pixels[5 * 640 + 5], 0u);             // the root window
        }
        remove_tree(shot_dir);
    }

    // Focus the window (there is no window manager) and type into it.
    RunOptions send = x_client;
    send.arguments = {"search", "--sync", "--name", "^Glimmerframes$", "windowfocus", "key", "a"};
    RunResult sent;
    // Until the key lands: the demo ends at its first key, whatever xdotool says of it.
    for (int attempt = 0; attempt < 5 && !demo_ended; ++attempt) {
        sent = run_program(xdotool, send);
        for (int i = 0; i < 20 && !demo_ended; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    running.join();
    EXPECT_FALSE(demo_run.timed_out) << demo_run.err;
    EXPECT_EQ(demo_run.exit_code, 0) << demo_run.err;
    EXPECT_NE(demo_run.out.find("WM_KEYDOWN 0x41"), std::string::npos)
        << demo_run.out << demo_run.err << "\nxdotool: " << sent.err;
}

}  // namespace
