// The show on a desktop with a window manager (openbox under Xvfb): a protected show keeps
// the keyboard, the pointer and the top of the screen whatever other programs map; every
// monitor but the primary one shows the background colour; a window destroyed by another
// client ends an unprotected show and is put up again in a protected one.
#include <gtest/gtest.h>

#include <string>

#include "lock_desktop.h"

namespace {

using namespace lock_test;

TEST(Lock, OtherProgramsWindowsGetNeitherTheTopNorTheInputAndTheRightPasswordEndsIt) {
    std::string prefix = glim::testing::use_fresh_prefix("lock");
    ASSERT_FALSE(prefix.empty());
    Desktop desktop = PrepareDesktop(prefix, true);
    if (!desktop.skip.empty()) GTEST_SKIP() << desktop.skip;
    glim::testing::Xvfb server(glim::testing::find_on_path("Xvfb"), "640x480x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";

    std::string steps = std::string(
        "start_window_manager || { echo 'no window manager'; exit 3; }\n"
        "start_saver\n"
        "within 30 held || echo 'grabs not held'\n"
        "sleep 1\n"  // the others appear a second into the show
        // An ordinary window (the window manager gives it the focus) and an unmanaged one
        // that tries to take the keyboard and the pointer for itself.
        "$intruder ordinary 40 40 200 150 >ordinary.out 2>&1 & ordinary=$!\n"
        "$intruder unmanaged 460 300 120 100 >unmanaged.out 2>&1 & unmanaged=$!\n"
        "within 20 grep -q '^grab' unmanaged.out; within 20 grep -q mapped ordinary.out\n"
        "within 10 shows 140 115 ") + kBackground + " && within 10 shows 520 350 " + kBackground +
        " && echo 'the show is on top'\n"
        // Unmapped by another client, the window comes back and takes the input again.
        "id=$(saver_window); xdotool windowunmap $id\n"
        "within 10 viewable $id && within 10 held && echo 'taken again after an unmap'\n"
        "xdotool mousemove 140 115\n"  // over the ordinary window, for the click of unlock
        "unlock\n"
        "kill $ordinary $unmanaged\n"
        "sed 's/^/ordinary: /' ordinary.out; sed 's/^/unmanaged: /' unmanaged.out; cat saver.err\n";
    glim::testing::RunResult result = RunOnDesktop(server, prefix, desktop, steps);
    const std::string& out = result.out;
    EXPECT_EQ(result.exit_code, 0) << out << result.err;
    EXPECT_FALSE(Has(out, "grabs not held")) << out;
    EXPECT_TRUE(Has(out, "the show is on top")) << out;
    EXPECT_TRUE(Has(out, "taken again after an unmap")) << out;
    EXPECT_TRUE(Has(out, "ordinary: mapped")) << out;
    // 1: AlreadyGrabbed, for each of the two.
    EXPECT_TRUE(Has(out, "unmanaged: grab keyboard 1 pointer 1")) << out;
    EXPECT_FALSE(Has(out, ": key")) << out;
    EXPECT_FALSE(Has(out, ": pointer")) << out;
    EXPECT_FALSE(Has(out, "no prompt")) << out;
    EXPECT_TRUE(Has(out, "saver exit 0")) << out;
    EXPECT_FALSE(Has(out, "X error")) << out;
    glim::testing::remove_prefix(prefix);
}

// The notice lies in the upper middle of the screen, light grey inside its frame.
constexpr const char* kNoticeAt = "115 155";
constexpr const char* kNoticeGrey = "C0C0C0";

TEST(Lock, AKeyboardHeldByAnotherProgramIsToldOnTheScreenUntilTheLockTakesIt) {
    std::string prefix = glim::testing::use_fresh_prefix("lock-held");
    ASSERT_FALSE(prefix.empty());
    Desktop desktop = PrepareDesktop(prefix, true);
    if (!desktop.skip.empty()) GTEST_SKIP() << desktop.skip;
    glim::testing::Xvfb server(glim::testing::find_on_path("Xvfb"), "640x480x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";

    std::string notice = std::string(kNoticeAt) + " " + kNoticeGrey, clear = std::string(kNoticeAt) + " " + kBackground;
    std::string steps = std::string(
        "start_window_manager || { echo 'no window manager'; exit 3; }\n"
        "$intruder unmanaged 0 0 20 20 >holder.out 2>&1 & holder=$!\n"
        "within 20 grep -q '^grab' holder.out; cat holder.out\n"
        "start_saver\n"
        "within 30 shows 20 300 ") + kBackground + " || echo 'no show'\n"
        "start=$(date +%s%N); within 5 shows " + notice + "; ms=$(( ($(date +%s%N) - start) / 1000000 ))\n"
        "shows " + notice + " && [ $ms -lt 1000 ] && echo 'the notice within a second'\n"
        "grep -q 'another program holds the keyboard' saver.err && echo 'said on stderr'\n"
        "sleep 10; shows " + notice + " && echo 'the notice while it is held'\n"
        "running $saver && echo 'still running'\n"
        "kill $holder\n"
        "within 10 held && echo 'taken once free'\n"
        "within 5 shows " + clear + " && echo 'the notice gone'\n"
        "unlock\n"
        "cat saver.err\n";
    glim::testing::RunResult result = RunOnDesktop(server, prefix, desktop, steps);
    const std::string& out = result.out;
    EXPECT_EQ(result.exit_code, 0) << out << result.err;
    EXPECT_TRUE(Has(out, "grab keyboard 0 pointer 0")) << out;
    EXPECT_FALSE(Has(out, "no show")) << out;
    EXPECT_TRUE(Has(out, "the notice within a second")) << out;
    EXPECT_TRUE(Has(out, "said on stderr")) << out;
    EXPECT_TRUE(Has(out, "the notice while it is held")) << out;
    EXPECT_TRUE(Has(out, "still running")) << out;
    EXPECT_TRUE(Has(out, "taken once free")) << out;
    EXPECT_TRUE(Has(out, "the notice gone")) << out;
    EXPECT_TRUE(Has(out, "saver exit 0")) << out;
    glim::testing::remove_prefix(prefix);
}

// Two monitors side by side on one screen, as a desktop with two heads has them.
const char kTwoMonitors[] =
    "xrandr --setmonitor L 640/169x480/127+0+0 screen >/dev/null\n"
    "xrandr --setmonitor R 640/169x480/127+640+0 none >/dev/null\n";

TEST(Lock, OnTwoMonitorsTheSecondShowsTheBackgroundAndThePointerStaysOnTheFirst) {
    std::string prefix = glim::testing::use_fresh_prefix("lock-two");
    ASSERT_FALSE(prefix.empty());
    Desktop desktop = PrepareDesktop(prefix, true);
    if (!desktop.skip.empty()) GTEST_SKIP() << desktop.skip;
    glim::testing::Xvfb server(glim::testing::find_on_path("Xvfb"), "1280x480x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";

    std::string steps = std::string(kTwoMonitors) +
        "start_window_manager || { echo 'no window manager'; exit 3; }\n"
        // A window of the desktop on the second monitor, there before the show.
        "$intruder ordinary 700 40 200 150 >desktop.out 2>&1 & desktop=$!\n"
        "within 20 grep -q mapped desktop.out\n"
        "within 10 shows 800 115 " + kIntruderRed + " || echo 'the desktop window is not seen'\n"
        "start_saver\n"
        "within 30 held || echo 'grabs not held'\n"
        "within 10 shows 800 115 " + kBackground + " && echo 'the second monitor is covered'\n"
        "xwininfo -id $(saver_window) | grep -q 'Width: 640$' && echo 'the show has the first monitor'\n"
        "xdotool mousemove 800 115\n"
        "on_first() { eval $(xdotool getmouselocation --shell); [ $X -lt 640 ]; }\n"
        "within 10 on_first && echo 'the pointer stays on the first monitor'\n"
        "unlock\n"
        "kill $desktop\n"
        "sed 's/^/desktop: /' desktop.out; cat saver.err\n";
    glim::testing::RunResult result = RunOnDesktop(server, prefix, desktop, steps);
    const std::string& out = result.out;
    EXPECT_EQ(result.exit_code, 0) << out << result.err;
    EXPECT_FALSE(Has(out, "the desktop window is not seen")) << out;
    EXPECT_FALSE(Has(out, "grabs not held")) << out;
    EXPECT_TRUE(Has(out, "the second monitor is covered")) << out;
    EXPECT_TRUE(Has(out, "the show has the first monitor")) << out;
    EXPECT_TRUE(Has(out, "the pointer stays on the first monitor")) << out;
    EXPECT_FALSE(Has(out, "desktop: key")) << out;
    EXPECT_FALSE(Has(out, "desktop: pointer")) << out;
    EXPECT_TRUE(Has(out, "saver exit 0")) << out;
    glim::testing::remove_prefix(prefix);
}

TEST(Lock, AnUnprotectedShowCoversMonitorsAsTheyComeAndGoAndEndsOnAMoveOnAnother) {
    std::string prefix = glim::testing::use_fresh_prefix("covers");
    ASSERT_FALSE(prefix.empty());
    Desktop desktop = PrepareDesktop(prefix, false);
    if (!desktop.skip.empty()) GTEST_SKIP() << desktop.skip;
    glim::testing::Xvfb server(glim::testing::find_on_path("Xvfb"), "1280x480x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";

    std::string red = kIntruderRed, background = kBackground;
    std::string steps =
        "xrandr --setmonitor L 640/169x480/127+0+0 screen >/dev/null\n"
        "start_window_manager || { echo 'no window manager'; exit 3; }\n"
        "$intruder ordinary 700 40 200 150 >desktop.out 2>&1 & desktop=$!\n"
        "within 20 grep -q mapped desktop.out\n"
        "xdotool mousemove 800 300\n"  // where no monitor is yet
        "start_saver\n"
        "within 30 shows 20 20 " + background + " || echo 'no show'\n"
        "shows 800 115 " + red + " && echo 'no monitor there, nothing covered'\n"
        "cursor_shown && echo 'a pointer there'\n"
        "xrandr --setmonitor R 640/169x480/127+640+0 none >/dev/null\n"
        "within 10 shows 800 115 " + background + " && echo 'an added monitor is covered'\n"
        "within 10 eval '! cursor_shown' && echo 'no pointer over the cover'\n"
        "xrandr --delmonitor R >/dev/null\n"
        "within 10 shows 800 115 " + red + " && echo 'a removed one is left'\n"
        "xrandr --setmonitor R 640/169x480/127+640+0 none >/dev/null\n"
        "within 10 shows 800 115 " + background + "\n"
        "running $saver && echo 'still running'\n"
        "xdotool mousemove 900 300\n"
        "within 15 ended || { echo 'the move on the other monitor did not end it'; kill $saver; }; wait $saver; echo \"saver exit $?\"\n"
        "kill $desktop; cat saver.err\n";
    glim::testing::RunResult result = RunOnDesktop(server, prefix, desktop, steps);
    const std::string& out = result.out;
    EXPECT_EQ(result.exit_code, 0) << out << result.err;
    EXPECT_FALSE(Has(out, "no show")) << out;
    EXPECT_TRUE(Has(out, "no monitor there, nothing covered")) << out;
    EXPECT_TRUE(Has(out, "a pointer there")) << out;
    EXPECT_TRUE(Has(out, "an added monitor is covered")) << out;
    EXPECT_TRUE(Has(out, "no pointer over the cover")) << out;
    EXPECT_TRUE(Has(out, "a removed one is left")) << out;
    EXPECT_TRUE(Has(out, "still running")) << out;
    EXPECT_FALSE(Has(out, "the move on the other monitor did not end it")) << out;
    EXPECT_TRUE(Has(out, "saver exit 0")) << out;
    glim::testing::remove_prefix(prefix);
}

// Each case: the show, its window destroyed by another client, and what must follow.
struct DestroyedCase {
    const char* name;
    bool protection;
    const char* after;  // steps once the window is gone; print "ok" when all went right
};

class DestroyedWindow : public ::testing::TestWithParam<DestroyedCase> {};

TEST_P(DestroyedWindow, EndsTheUnprotectedShowAndIsPutUpAgainInAProtectedOne) {
    const DestroyedCase& c = GetParam();
    std::string prefix = glim::testing::use_fresh_prefix("destroyed");
    ASSERT_FALSE(prefix.empty());
    Desktop desktop = PrepareDesktop(prefix, c.protection);
    if (!desktop.skip.empty()) GTEST_SKIP() << desktop.skip;
    glim::testing::Xvfb server(glim::testing::find_on_path("Xvfb"), "640x480x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";

    std::string steps = std::string(
        "start_window_manager || { echo 'no window manager'; exit 3; }\n"
        "start_saver\n"
        "within 30 eval '[ -n \"$(saver_window)\" ]' || echo 'no window'\n"
        "id=$(saver_window); within 10 viewable $id\n") +
        (c.protection ? "within 30 held || echo 'grabs not held'\n" : "") +
        "start=$(date +%s%N); xdotool windowclose $id\n" + c.after + "cat saver.err\n";
    glim::testing::RunResult result = RunOnDesktop(server, prefix, desktop, steps);
    EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_TRUE(Has(result.out, "\nok\n")) << result.out;
    EXPECT_FALSE(Has(result.out, "X error")) << result.out;
    EXPECT_FALSE(Has(result.out, "grabs not held")) << result.out;
    glim::testing::remove_prefix(prefix);
}

INSTANTIATE_TEST_SUITE_P(
    Shows, DestroyedWindow,
    ::testing::Values(
        // Gone (not merely ended and unwaited for) within a second, with 0.
        DestroyedCase{"Unprotected", false,
                      "within 5 ended || kill $saver; ms=$(( ($(date +%s%N) - start) / 1000000 ))\n"
                      "wait $saver; code=$?; echo \"gone after $ms ms, exit $code\"\n"
                      "[ $code = 0 ] && [ $ms -lt 1000 ] && echo ok\n"},
        // A new window within a second, locked; the right password still ends the show.
        DestroyedCase{"Protected", true,
                      "again() { new=$(saver_window); [ -n \"$new\" ] && [ \"$new\" != $id ] && viewable $new; }\n"
                      "within 5 again; ms=$(( ($(date +%s%N) - start) / 1000000 ))\n"
                      "echo \"window again after $ms ms\"\n"
                      "within 10 held && held_again=1\n"
                      "unlock >unlock.out; cat unlock.out\n"
                      "[ $ms -lt 1000 ] && [ -n \"$held_again\" ] && grep -qx 'saver exit 0' unlock.out && echo ok\n"}),
    [](const ::testing::TestParamInfo<DestroyedCase>& info) { return std::string(info.param.name); });

}  // namespace
