// glimview as the idle daemon's command on a headless sway: `swayidle -w timeout 3 glimview`
// starts the show about three seconds after the last input, and the lock line of README and
// the manual page, its timeouts shortened, locks the screen while the show runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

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

std::string FileText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The documents' line `exec swayidle ... swaylock ...`, the manual page's unescaped.
std::string LockLine(std::string text) {
    for (auto [escaped, plain] : {std::pair<std::string, std::string>{"\\(aq", "'"}, {"\\-", "-"}})
        for (size_t at = text.find(escaped); at != std::string::npos; at = text.find(escaped, at))
            text.replace(at, escaped.size(), plain);
    std::smatch line;
    return std::regex_search(text, line, std::regex("exec (swayidle [^\n]*swaylock[^\n]*)")) ? line[1].str() : "";
}

TEST(WaylandIdle, TheDocumentedLockLineLocksWhileTheShowRuns) {
    if (std::string missing = SwayServer::missing_tools(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    for (const char* tool : {"swayidle", "swaylock"})
        if (find_on_path(tool).empty()) GTEST_SKIP() << tool << " is not installed (tools/install-deps.sh installs it)";
    std::string line = LockLine(FileText(source_path("README.md")));
    ASSERT_NE(line, "") << "README has no swayidle line with swaylock";
    EXPECT_EQ(LockLine(FileText(source_path("packaging/glimview.1"))), line) << "the manual page's line differs";
    // The show after 2 s, the lock after 5 s.
    std::string shortened = std::regex_replace(std::regex_replace(line, std::regex("timeout 300 "), "timeout 2 "),
                                               std::regex("timeout 600 "), "timeout 5 ");
    ASSERT_NE(shortened.find("timeout 5 "), std::string::npos) << line;

    SwayServer sway;
    ASSERT_TRUE(sway.running()) << "sway did not start";
    std::string prefix = make_temp_dir("wayland-lock-line");
    desktop_test::WriteShow(prefix, 3);
    RunOptions idle;
    idle.display = "";
    idle.prefix = prefix;
    idle.arguments = {"-c", "exec " + shortened};
    idle.environment = sway.environment();
    std::string programs = std::filesystem::path(build_path("glimview")).parent_path().string();
    idle.environment.push_back("PATH=" + programs + ":/usr/bin:/bin");
    idle.timeout_seconds = 60;
    RunResult idled;
    std::atomic<bool> ended{false};
    Clock::time_point started = Clock::now();
    std::thread running([&] {
        idled = run_program("/bin/sh", idle);
        ended = true;
    });
    EXPECT_TRUE(WaitFor([&] { return ended || sway.our_window_count() > 0; }, 30)) << "no show";
    // swaylock's plain white over the whole output, the show's window still there beneath it.
    Image shot;
    bool locked = WaitFor([&] { return ended || (sway.screenshot("HEADLESS-1", shot) && shot.all(0xFFFFFF)); }, 30);
    double after_s = std::chrono::duration<double>(Clock::now() - started).count();
    EXPECT_TRUE(locked && !ended) << "swaylock never locked: " << shortened << "\n" << idled.err;
    EXPECT_EQ(sway.our_window_count(), 1) << "the show did not run under the lock";
    EXPECT_GE(after_s, 4.9);

    // The compositor gone, swaylock, the show and swayidle all end.
    sway.kill_now();
    running.join();
    EXPECT_FALSE(idled.timed_out) << idled.err;
    if (!HasFailure()) remove_tree(prefix);
}

}  // namespace
}  // namespace wayland_test
