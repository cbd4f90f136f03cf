// What a protected show leaves of the desktop on the screen: nothing, at any moment. Each
// case reads the whole root every few milliseconds over a few seconds while other programs
// try to be seen (under a compositing manager that dims what lacks the focus, raising a
// window of their own every millisecond, changing the monitors, moving the show's window
// about) and counts the pixels that are neither the show's background nor its picture.
// Afterwards the lock still holds, no key has reached another program, and the password
// ends the show with 0.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "lock_desktop.h"

namespace {

using namespace lock_test;

struct ScreenCase {
    const char* name;
    const char* screen;   // Xvfb's
    const char* before;   // the monitors, before the window manager starts
    const char* desktop;  // what runs before the show
    const char* attack;   // while the screen is read
    const char* after;    // checks once it has been read, each printing a line
    const char* expected;  // lines `after` must print, one a line
};

class LockedScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(LockedScreen, ShowsNothingButTheShowAndTheLockHolds) {
    const ScreenCase& c = GetParam();
    std::string prefix = glim::testing::use_fresh_prefix("locked-screen");
    ASSERT_FALSE(prefix.empty());
    Desktop desktop = PrepareDesktop(prefix, true);
    if (!desktop.skip.empty()) GTEST_SKIP() << desktop.skip;
    if (glim::testing::find_on_path("picom").empty()) GTEST_SKIP() << "picom is not installed";
    glim::testing::Xvfb server(glim::testing::find_on_path("Xvfb"), c.screen);
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";

    std::string steps = glim::testing::desktop_shell_functions() + c.before +
                        "start_window_manager || { echo 'no window manager'; exit 3; }\n" + c.desktop +
                        "start_saver\n"
                        "within 30 held || echo 'grabs not held'\n"
                        "within 10 shows 20 20 " + kBackground + " || echo 'no show'\n"
                        "$sampler 4 " + kBackground + " " + kPicture + " >samples.out & sampling=$!\n"
                        "sleep 0.5\n" + c.attack +
                        "wait $sampling; cat samples.out\n" + c.after +
                        "within 10 held && echo 'held after'\n"
                        "unlock\n"
                        "for f in *.out; do [ $f = samples.out ] || sed \"s/^/$f: /\" $f; done\n"
                        "kill $(jobs -p) 2>/dev/null; cat saver.err\n";
    glim::testing::RunResult result = RunOnDesktop(server, prefix, desktop, steps);
    const std::string& out = result.out;
    EXPECT_EQ(result.exit_code, 0) << out << result.err;
    EXPECT_FALSE(Has(out, "grabs not held")) << out;
    EXPECT_FALSE(Has(out, "no show")) << out;
    EXPECT_FALSE(Has(out, "no compositor")) << out;
    EXPECT_TRUE(Has(out, " foreign 0\n")) << out;
    EXPECT_FALSE(Has(out, "first foreign")) << out;
    std::istringstream expected(c.expected);
    for (std::string line; std::getline(expected, line);) EXPECT_TRUE(Has(out, line)) << out;
    EXPECT_TRUE(Has(out, "held after")) << out;
    EXPECT_FALSE(Has(out, ".out: key")) << out;
    EXPECT_TRUE(Has(out, "saver exit 0")) << out;
    EXPECT_FALSE(Has(out, "X error")) << out;
    glim::testing::remove_prefix(prefix);
}

// Two monitors side by side on a 1600 x 600 screen, the primary one on the left, and a
// window of the desktop on the right one.
constexpr const char* kSideBySide =
    "xrandr --setmonitor '*L' 800/211x600/158+0+0 screen >/dev/null\n"
    "xrandr --setmonitor R 800/211x600/158+800+0 none >/dev/null\n";
constexpr const char* kDesktopOnTheRight =
    "$intruder ordinary 900 100 300 200 >right.out 2>&1 &\n"
    "within 20 grep -q mapped right.out || echo 'no desktop window'\n";

INSTANTIATE_TEST_SUITE_P(
    Lock, LockedScreen,
    ::testing::Values(
        // Inactive windows at 30 %: a window that maps and takes the focus must not make
        // the show see-through. Then, once the desktop is quiet (so that no restack of the
        // window manager's raises the show anyway), an unmanaged window mapped without a
        // raise ends up below the show: the compositor may have shown it for a frame.
        ScreenCase{"UnderACompositorAWindowThatTakesTheFocus", "640x480x24", "",
                   "picom --backend xrender -i 0.3 >/dev/null 2>&1 &\n"
                   "within 20 $probe compositing || echo 'no compositor'\n",
                   "$intruder ordinary 40 40 200 150 >ordinary.out 2>&1 &\n",
                   "grep -q mapped ordinary.out && echo 'ordinary mapped'\n"
                   "$intruder quiet 460 300 120 100 >quiet.out 2>&1 &\n"
                   "within 10 grep -q mapped quiet.out; sleep 0.5\n"
                   "shows 520 350 1E3C5A && echo 'the quiet one under the show'\n",
                   "ordinary mapped\nthe quiet one under the show"},
        ScreenCase{"AgainstAWindowRaisingItselfEveryMillisecond", "640x480x24", "", "",
                   "$intruder raising 0 0 640 480 >raising.out 2>&1 &\n",
                   "grep -q mapped raising.out && echo 'raising mapped'\n", "raising mapped"},
        ScreenCase{"OnAMonitorMovedHalfOverThePrimary", "1600x600x24", kSideBySide, kDesktopOnTheRight,
                   "xrandr --delmonitor R >/dev/null; xrandr --setmonitor R 800/211x600/158+400+0 none >/dev/null\n",
                   "xrandr --listmonitors | grep -q '+400+0' && echo 'moved'\n", "moved"},
        ScreenCase{"OnAWideCloneOfThePrimary", "1600x600x24", kSideBySide, kDesktopOnTheRight,
                   "xrandr --delmonitor R >/dev/null; xrandr --setmonitor R 1600/423x600/158+0+0 none >/dev/null\n",
                   "xrandr --listmonitors | grep -q ' 1600/423x600/158+0+0' && echo 'cloned'\n", "cloned"},
        ScreenCase{"OnAPrimaryMonitorThatGrows", "1600x600x24", kSideBySide, kDesktopOnTheRight,
                   "xrandr --delmonitor L >/dev/null; xrandr --setmonitor '*L' 1200/317x600/158+0+0 screen >/dev/null\n",
                   "xrandr --listmonitors | grep -q '1200/317x600' && echo 'grown'\n", "grown"},
        // The screen starts at half its width, on one monitor, and grows while the show runs.
        ScreenCase{"OnAScreenGrownWithFb", "1600x600x24",
                   "xrandr --newmode half 0 800 0 0 0 600 0 0 0; xrandr --addmode screen half\n"
                   "xrandr --output screen --mode half; xrandr --fb 800x600\n",
                   "", "xrandr --fb 1600x600\n",
                   "xwininfo -root | grep -q 'Width: 1600' && echo 'grown'\n", "grown"},
        // Moved off the screen, shrunk to one pixel, lowered, put into an unmapped window:
        // each undone, the input taken again.
        ScreenCase{"WhenOtherProgramsMoveTheShowsWindow", "640x480x24", "",
                   "$intruder ordinary 40 40 200 150 >under.out 2>&1 &\n"
                   "within 20 grep -q mapped under.out || echo 'no desktop window'\n",
                   "id=$(saver_window)\n"
                   "xdotool windowmove $id 2000 2000; sleep 0.3\n"
                   "xdotool windowsize $id 1 1; sleep 0.3\n"
                   "$probe lower $id; sleep 0.3\n"
                   "$probe reparent $id >reparent.log\n",
                   "cat reparent.log; echo \"at $(geometry $id)\"\n",
                   "taken back\nat 0,0 640x480"}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

}  // namespace
