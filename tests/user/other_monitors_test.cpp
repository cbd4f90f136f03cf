// While a window of the program fills the screen (the show), the display's other monitors
// show the colour it is erased with, and the pointer over them belongs to it.
#include <gtest/gtest.h>

#include <optional>

#include "recording_window.h"
#include "support/headless.h"

using namespace glim::testing;

namespace {

HWND make_filled(int x, int y, int width, int height, HBRUSH brush) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = brush;
    wc.lpszClassName = "Filled";
    RegisterClass(&wc);
    return CreateWindow("Filled", "filled", WS_POPUP, x, y, width, height, 0, 0, 0, nullptr);
}

TEST(OtherMonitors, ShowTheBackgroundOfTheWindowThatFillsTheScreenWhileItIsShown) {
    HeadlessPlatform platform;
    HBRUSH brush = CreateSolidBrush(RGB(30, 60, 90));
    HWND show = make_filled(0, 0, 640, 480, brush);
    HWND small = make_filled(100, 100, 200, 100, brush);
    auto covers = [&] {
        platform.run_frames(2);
        return platform.backend().other_monitors();
    };
    ShowWindow(small, SW_SHOWNORMAL);  // a dialog alone, as in setup
    EXPECT_EQ(covers(), std::nullopt);
    ShowWindow(show, SW_SHOWNORMAL);
    EXPECT_EQ(covers(), std::optional<uint32_t>(0x1E3C5A)) << "below a smaller window too";
    SetWindowPos(show, 0, 10, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);  // no longer the whole screen
    EXPECT_EQ(covers(), std::nullopt);
    SetWindowPos(show, 0, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(covers(), std::optional<uint32_t>(0x1E3C5A));
    ShowWindow(show, SW_HIDE);
    EXPECT_EQ(covers(), std::nullopt);
    DestroyWindow(small);
    DestroyWindow(show);
    UnregisterClass("Filled", 0);
    DeleteObject(brush);
}

TEST(OtherMonitors, APointerOffTheScreenMovesOverTheWindowAtItsEdgeWithItsOwnPosition) {
    HeadlessPlatform platform;
    HWND show = make_recorder(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480);
    platform.run_frames(1);
    received().clear();
    platform.move(900, 100);  // on a monitor to the right of the screen
    platform.run_frames(1);
    bool moved = false;
    for (const Received& r : received()) {
        if (r.window != show || r.message != WM_MOUSEMOVE) continue;
        moved = true;
        EXPECT_EQ(static_cast<int16_t>(LOWORD(r.lParam)), 900);
        EXPECT_EQ(static_cast<int16_t>(HIWORD(r.lParam)), 100);
    }
    EXPECT_TRUE(moved);
    DestroyWindow(show);
}

}  // namespace
