#include <gtest/gtest.h>

#include "display/headless/script.h"
#include "display/screen.h"
#include "support/headless.h"

using namespace glim;

namespace {

std::vector<std::pair<UINT, WPARAM>> seen;

LRESULT watching_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN || message == WM_SYSCOMMAND) seen.push_back({message, wParam});
    // Answering here keeps the default procedure from acting on the command.
    if (message == WM_SYSCOMMAND) return 0;
    return DefWindowProc(window, message, wParam, lParam);
}

HWND make_window() {
    WNDCLASS wc{};
    wc.lpfnWndProc = watching_procedure;
    wc.lpszClassName = "Watching";
    RegisterClass(&wc);
    return CreateWindow("Watching", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, 0, 0, nullptr);
}

// A failed ASSERT returns only from this helper, so the calling test would go on without a script.
void use_script(glim::testing::HeadlessPlatform& platform, const std::string& text) {
    display::Script script;
    std::string error;
    ASSERT_TRUE(display::parse_script(text, script, error)) << error;
    platform.backend().set_script(std::move(script));
}

TEST(HeadlessBackend, ABusyProgramReachesScriptedInputAMillisecondPerPoll) {
    glim::testing::HeadlessPlatform platform;
    seen.clear();
    HWND window = make_window();
    use_script(platform, "40 key Escape\n");
    MSG msg;
    // The cap on polls ends the loop if the key never arrives. Each empty poll moves the clock by
    // one millisecond, so the key due at 40 takes about 40 polls.
    int polls = 0;
    // Input polling as during a long load: filtered, never idle.
    while (!PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE) && polls < 1000) ++polls;
    EXPECT_EQ(msg.message, WM_KEYDOWN + 0u);
    EXPECT_EQ(msg.hwnd, window);
    // The message carries its scripted time, and the clock stands at the same value: it has not
    // run past the event.
    EXPECT_EQ(msg.time, 40u);
    EXPECT_EQ(platform.now(), 40u);
}

TEST(HeadlessBackend, AnIdleProgramJumpsToTheScriptedTime) {
    glim::testing::HeadlessPlatform platform;
    seen.clear();
    make_window();
    use_script(platform, "5000 syscommand 0xF140\n");
    platform.run_frames(2);
    EXPECT_LT(platform.now(), 100u);
    // At about 60 frames a second, 5000 ms is some 300 frames, less the two already run. The cap
    // again prevents an endless loop.
    int frames = 0;
    while (seen.empty() && frames < 1000) frames += platform.run_frames(1) >= 0;
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, WM_SYSCOMMAND + 0u);
    EXPECT_EQ(seen[0].second, SC_SCREENSAVE);
    // The message keeps the exact time from the script, even though the clock moves a frame at a
    // time.
    EXPECT_EQ(GetMessageTime(), 5000u);
    // Frame by frame: about 300 idle turns for five seconds, not five thousand polls.
    EXPECT_GE(frames, 295);
    EXPECT_LE(frames, 302);
}

TEST(HeadlessBackend, TheRealCursorIsHiddenWhileTheProgramHasNone) {
    glim::testing::HeadlessPlatform platform;
    make_window();
    platform.run_frames(2);
    EXPECT_TRUE(platform.backend().cursor_shown());
    HCURSOR former = SetCursor(0);
    // The backend gets frames to run after each cursor change before its state is read.
    platform.run_frames(2);
    EXPECT_FALSE(platform.backend().cursor_shown());
    SetCursor(former);
    platform.run_frames(2);
    EXPECT_TRUE(platform.backend().cursor_shown());
}

TEST(HeadlessBackend, TheScreenIsPresentedAtFrameBoundariesOnlyWhenItChanged) {
    glim::testing::HeadlessPlatform platform;
    platform.run_frames(3);
    uint64_t presents = platform.backend().presents();
    platform.run_frames(30);
    // One late present is allowed after the first three frames; thirty frames with nothing drawn
    // must not add more.
    EXPECT_LE(platform.backend().presents(), presents + 1);
    display::screen().mark_dirty(display::Area{10, 20, 30, 40});
    display::screen().mark_dirty(display::Area{300, 200, 310, 210});
    platform.run_frames(2);
    EXPECT_GT(platform.backend().presents(), presents);
    // Only what was written is sent, and once.
    EXPECT_EQ(platform.backend().presented_areas(),
              (std::vector<display::Area>{{10, 20, 30, 40}, {300, 200, 310, 210}}));
    // The count is taken again after the two areas were sent. If they stayed on the list, the next
    // five frames would present them again.
    presents = platform.backend().presents();
    platform.run_frames(5);
    EXPECT_EQ(platform.backend().presents(), presents);
}

}  // namespace
