// glimview as the idle daemon's command on a headless sway: `swayidle -w timeout 3 glimview`
// starts the show about three seconds after the last input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "wayland_run.h"
#include "tests/support/x_server.h"

namespace wayland_test {
namespace {

using namespace glim::testing;
using desktop_test::WaitFor;

TEST(WaylandIdle, SwayidleStartsTheShowAfterTheTimeout) {
    if (std::string missing = SwayServer::missing_tools(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    std::string swayidle = find_on_path("swayidle");
    if (swayidle.empty()) GTEST_SKIP() << "swayidle is not installed (tools/install-deps.sh installs it)";
    SwayServer sway;
    ASSERT_TRUE(sway.running()) << "sway did not start";
    std::string prefix = make_temp_dir("wayland-idle");
    desktop_test::WriteShow(prefix, 3);
    std::string stop = prefix + "/stop-swayidle";

    RunOptions idle;
    idle.display = "";
    idle.prefix = prefix;
    idle.arguments = {"-w", "timeout", "3", "'" + build_path("glimview") + "'"};
    idle.environment = sway.environment();
    idle.timeout_seconds = 60;
    idle.terminate_when_file = stop;
    RunResult idled;
    std::atomic<bool> ended{false};
    Clock::time_point started = Clock::now();
    std::thread running([&] {
        idled = run_program(swayidle, idle);
        ended = true;
    });
    bool shown = WaitFor([&] { return ended || sway.our_window_count() > 0; }, 30);
    double after_s = std::chrono::duration<double>(Clock::now() - started).count();
    EXPECT_TRUE(shown && !ended) << idled.err;
    // Not before the timeout; the rest is the machine's load.
    EXPECT_GE(after_s, 2.9);
    EXPECT_LT(after_s, 20);

    // swayidle ends once the show it waits for has: a key ends both.
    std::ofstream(stop) << "";
    EXPECT_EQ(sway.type({"-k", "a"}).exit_code, 0);
    running.join();
    EXPECT_FALSE(idled.timed_out) << idled.err;
    EXPECT_EQ(sway.our_window_count(), 0);
    if (!HasFailure()) remove_tree(prefix);
}

}  // namespace
}  // namespace wayland_test
