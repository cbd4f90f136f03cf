#include <gtest/gtest.h>

#include "recording_window.h"
#include "support/headless.h"

using namespace glim::testing;

namespace {

struct PaintSeen {
    int paints = 0;
    int erases = 0;
    BOOL erase_flag = FALSE;
    RECT area{};
};
PaintSeen seen;

LRESULT painting_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // The break leads to DefWindowProc, which fills the background with the class brush. Returning
    // here would leave the window without its blue.
    case WM_ERASEBKGND: ++seen.erases; break;
    case WM_PAINT: {
        ++seen.paints;
        PAINTSTRUCT ps;
        // BeginPaint validates the invalid area; without it WM_PAINT would stay pending and come
        // again at every look at the queue.
        BeginPaint(window, &ps);
        seen.erase_flag = ps.fErase;
        seen.area = ps.rcPaint;
        EndPaint(window, &ps);
        return 0;
    }
    default: break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

class Painting : public ::testing::Test {
protected:
    void SetUp() override {
        seen = {};
        brush = CreateSolidBrush(RGB(0, 0, 255));
        WNDCLASS wc{};
        wc.lpfnWndProc = painting_procedure;
        wc.lpszClassName = "Painted";
        wc.hbrBackground = brush;
        ASSERT_TRUE(RegisterClass(&wc));
    }
    void TearDown() override {
        if (red) {
            UnregisterClass("Red", 0);
            DeleteObject(red);
        }
        DeleteObject(brush);
    }
    // A second class, "Red", of windows that only erase themselves in red.
    void RegisterRedClass() {
        red = CreateSolidBrush(RGB(255, 0, 0));
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "Red";
        wc.hbrBackground = red;
        ASSERT_TRUE(RegisterClass(&wc));
    }
    HWND make(DWORD style, int x, int y, int w, int h) {
        return CreateWindow("Painted", "", style, x, y, w, h, 0, 0, 0, nullptr);
    }
    HeadlessPlatform platform{200, 100, 24};
    HBRUSH brush = 0;
    HBRUSH red = 0;
};

TEST_F(Painting, ShowingAndUpdatingPaintsTheClassBrushAtOnce) {
    HWND w = make(WS_POPUP, 10, 10, 50, 40);
    ShowWindow(w, SW_SHOW);
    EXPECT_EQ(seen.paints, 0);  // painting waits for the queue or UpdateWindow
    UpdateWindow(w);
    EXPECT_EQ(seen.paints, 1);
    EXPECT_EQ(seen.erases, 1);
    // Right and bottom are exclusive: 10 + 50 = 60 and 10 + 40 = 50, so (9, 9) and (60, 50) are
    // the nearest pixels diagonally outside. Pixels read as 0xRRGGBB, unlike a COLORREF.
    EXPECT_TRUE(platform.area_is(RECT{10, 10, 60, 50}, 0x0000FF));
    EXPECT_EQ(platform.pixel(9, 9), 0u);
    EXPECT_EQ(platform.pixel(60, 50), 0u);
    UpdateWindow(w);  // nothing invalid: no second paint
    EXPECT_EQ(seen.paints, 1);
}

TEST_F(Painting, InvalidAreasAccumulateAndPaintComesBeforeTimersAfterPosts) {
    HWND w = make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    UpdateWindow(w);
    seen = {};
    RECT a{10, 10, 20, 20}, b{50, 60, 70, 80};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, TRUE);  // one erasing invalidation makes the paint erase
    SetTimer(w, 1, 1, nullptr);
    // Enough to make the timer due even though its 1 ms period is raised to 10, so that all three
    // kinds of message compete.
    platform.advance(15);
    PostMessage(w, WM_USER, 0, 0);
    MSG msg;
    std::vector<UINT> order;
    while (order.size() < 3 && PeekMessage(&msg, 0, 0, 0xFFFF, PM_REMOVE)) {
        order.push_back(msg.message);
        // Dispatching matters for the order: a WM_PAINT that no one paints stays pending and would
        // be fetched again in place of the timer.
        DispatchMessage(&msg);
    }
    std::vector<UINT> expected = {WM_USER, WM_PAINT, WM_TIMER};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(seen.paints, 1);
    EXPECT_EQ(seen.erases, 1);
    EXPECT_FALSE(seen.erase_flag);  // the default handling erased
    // The paint gets the box around both areas: left and top from `a` (10, 10), right and bottom
    // from `b` (70, 80).
    EXPECT_EQ(seen.area.left, 10);
    EXPECT_EQ(seen.area.top, 10);
    EXPECT_EQ(seen.area.right, 70);
    EXPECT_EQ(seen.area.bottom, 80);
}

TEST_F(Painting, ValidatingRemovesThePaintAndHiddenWindowsWaitForShowing) {
    HWND w = make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    ValidateRect(w, nullptr);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, 0, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    ShowWindow(w, SW_HIDE);
    InvalidateRect(w, nullptr, TRUE);
    EXPECT_FALSE(PeekMessage(&msg, 0, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    ShowWindow(w, SW_SHOW);
    EXPECT_TRUE(PeekMessage(&msg, 0, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    EXPECT_EQ(msg.hwnd, w);
}

TEST_F(Painting, AWindowBelowIsRepaintedWhereAWindowAboveGoesAway) {
    HWND low = make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
    platform.run_frames(2);
    RegisterRedClass();
    HWND high = CreateWindow("Red", "", WS_POPUP | WS_VISIBLE, 20, 20, 30, 30, 0, 0, 0, nullptr);
    platform.run_frames(2);
    EXPECT_EQ(platform.pixel(25, 25), 0xFF0000u);
    EXPECT_EQ(platform.pixel(5, 5), 0x0000FFu);
    DestroyWindow(high);
    platform.run_frames(2);
    EXPECT_TRUE(platform.area_is(RECT{0, 0, 200, 100}, 0x0000FF));
    EXPECT_TRUE(IsWindow(low));
}

// A window brought to the top repaints only where the window it passed lay over it: a
// picture drawn on it elsewhere stays, as when the saver comes back from a dialog.
TEST_F(Painting, AWindowBroughtToTheTopRepaintsOnlyWhereItWasCovered) {
    HWND low = make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
    HWND high = make(WS_POPUP | WS_VISIBLE, 20, 20, 30, 30);
    platform.run_frames(2);
    HDC dc = GetDC(low);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    RECT drawn{0, 0, 200, 100};
    // Drawn outside WM_PAINT, so nothing becomes invalid. Green marks what survives; a repaint by
    // the class brush would turn it blue.
    FillRect(dc, &drawn, green);
    ReleaseDC(low, dc);
    seen = {};
    SetWindowPos(low, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    platform.run_frames(2);
    EXPECT_EQ(seen.paints, 1);
    // The area is just the square `high` covered: 20 to 20 + 30 = 50 both ways.
    EXPECT_EQ(seen.area.left, 20);
    EXPECT_EQ(seen.area.top, 20);
    EXPECT_EQ(seen.area.right, 50);
    EXPECT_EQ(seen.area.bottom, 50);
    EXPECT_TRUE(platform.area_is(RECT{20, 20, 50, 50}, 0x0000FF));
    EXPECT_EQ(platform.pixel(5, 5), 0x00FF00u);
    EXPECT_EQ(platform.pixel(60, 60), 0x00FF00u);
    DestroyWindow(high);
    DestroyWindow(low);
    DeleteObject(green);
}

// Two small invalid areas at opposite corners make one update rectangle over the whole
// window, which the window erases: a child in between, under neither area, repaints too.
TEST_F(Painting, AChildAnywhereUnderTheUpdateRectangleRepaintsAfterItsParent) {
    RegisterRedClass();
    HWND parent = make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
    CreateWindow("Red", "", WS_CHILD | WS_VISIBLE, 80, 40, 40, 20, parent, 0, 0, nullptr);
    platform.run_frames(2);
    ASSERT_TRUE(platform.area_is(RECT{80, 40, 120, 60}, 0xFF0000));
    RECT corner{0, 0, 10, 10}, opposite{190, 90, 200, 100};
    InvalidateRect(parent, &corner, TRUE);
    InvalidateRect(parent, &opposite, TRUE);
    platform.run_frames(2);
    EXPECT_EQ(seen.area.right, 200);  // the parent painted the whole rectangle
    EXPECT_TRUE(platform.area_is(RECT{80, 40, 120, 60}, 0xFF0000));
    DestroyWindow(parent);
}

}  // namespace

namespace {

TEST_F(Painting, FramesAndCaptionsShowWhichWindowIsActive) {
    HWND a = make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 100, 60);
    platform.run_frames(2);
    const uint32_t dark_blue = 0x000080, white = 0xFFFFFF, black = 0;
    EXPECT_EQ(platform.pixel(0, 0), black);     // the border
    EXPECT_EQ(platform.pixel(50, 10), dark_blue);  // the caption bar of the active window
    EXPECT_EQ(platform.pixel(50, 19), black);   // the line under the caption
    EXPECT_EQ(platform.pixel(50, 40), 0x0000FFu);  // the client area's brush
    HWND b = make(WS_POPUP | WS_VISIBLE, 150, 0, 40, 40);
    platform.run_frames(2);
    EXPECT_EQ(GetActiveWindow(), b);
    // A point in a's caption and clear of `b`, which starts at x = 150, so the change of colour
    // comes from a losing the activation.
    EXPECT_EQ(platform.pixel(95, 3), white);
    DestroyWindow(b);
    platform.run_frames(2);
    EXPECT_EQ(platform.pixel(95, 3), dark_blue);
    DestroyWindow(a);
}

}  // namespace
