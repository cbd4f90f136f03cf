/*
 * Checks that a window's device context draws relative to its window and is clipped by windows in
 * front of it. A white bitmap is copied from memory onto the lower of two overlapping windows, and
 * the whole screen is compared with the visible area. The upper window then moves away and the
 * same copy is repeated through the same context.
 */
#include <gtest/gtest.h>

#include "api.h"
#include "support/headless.h"

namespace {
LRESULT plain_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

class WindowDc : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASS wc{};
        wc.lpfnWndProc = plain_procedure;
        wc.lpszClassName = "GdiPlain";
        ASSERT_TRUE(RegisterClass(&wc));
    }
    void TearDown() override {
        // The platform is a member and so still alive here; its handles can be read before it is
        // destroyed.
        for (const auto& object : platform.live_handles())
            EXPECT_NE(object.kind, glim::core::Kind::DC) << "a DC was not released";
    }
    glim::testing::HeadlessPlatform platform{160, 120, 24};
};
}  // namespace

TEST_F(WindowDc, WindowDcsDrawAtTheWindowOriginAndNotUnderWindowsAbove) {
    HWND below = CreateWindow("GdiPlain", "", WS_POPUP | WS_VISIBLE, 10, 10, 100, 80, 0, 0, 0, nullptr);
    HWND above = CreateWindow("GdiPlain", "", WS_POPUP | WS_VISIBLE, 50, 30, 40, 30, 0, 0, 0, nullptr);
    ASSERT_TRUE(below && above);
    HDC dc = GetDC(below);
    ASSERT_NE(dc, 0);
    HDC memory = CreateCompatibleDC(dc);
    // Made to match the window's context: a new memory context holds a monochrome bitmap, and
    // matching that would give a monochrome one.
    HBITMAP white = CreateCompatibleBitmap(dc, 100, 80);
    HGDIOBJ former = SelectObject(memory, white);
    RECT all{0, 0, 100, 80};
    FillRect(memory, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    BitBlt(dc, 0, 0, 100, 80, memory, 0, 0, SRCCOPY);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            // The window's (0, 0) is (10, 10) on the screen, so 100x80 ends before column 110 and
            // row 90.
            bool in_below = x >= 10 && x < 110 && y >= 10 && y < 90;
            bool in_above = x >= 50 && x < 90 && y >= 30 && y < 60;
            ASSERT_EQ(platform.pixel(x, y) == 0xFFFFFF, in_below && !in_above) << x << "," << y;
        }
    // Once the window above moves away, the same DC reaches the uncovered part.
    SetWindowPos(above, 0, 120, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    BitBlt(dc, 0, 0, 100, 80, memory, 0, 0, SRCCOPY);
    // This point is (50, 30) in the lower window and was covered during the first copy.
    EXPECT_EQ(platform.pixel(60, 40), 0xFFFFFFu);
    // The bitmap has to leave the memory context before it can be deleted.
    SelectObject(memory, former);
    DeleteObject(white);
    DeleteDC(memory);
    ReleaseDC(below, dc);
    DestroyWindow(above);
    DestroyWindow(below);
}
