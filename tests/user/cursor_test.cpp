// The cursor follows the window under the pointer: a class cursor shows over its windows,
// a class without one leaves the program's choice, frames and disabled windows show the arrow.
#include <gtest/gtest.h>

#include "recording_window.h"
#include "support/headless.h"

using namespace glim::testing;

namespace {

// The result of RegisterClass is ignored: a second call with the same name fails, and the class
// registered earlier serves the new window.
HWND make_arrowed(DWORD style, int x, int y, int width, int height, HWND parent = 0) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "Arrowed";
    RegisterClass(&wc);
    return CreateWindow("Arrowed", "arrowed", style, x, y, width, height, parent, 0, 0, nullptr);
}

// The part of the window that the last WM_SETCURSOR named, and the mouse message with it.
bool last_set_cursor(HWND window, int16_t& hit, UINT& message) {
    // Searches from the newest record back, so earlier WM_SETCURSOR messages do not count. When
    // there is none, `hit` and `message` keep their values.
    for (auto r = received().rbegin(); r != received().rend(); ++r) {
        if (r->window != window || r->message != WM_SETCURSOR) continue;
        // The hit code is signed: HTERROR is -2 and arrives in the word as 0xFFFE.
        hit = static_cast<int16_t>(LOWORD(r->lParam));
        message = HIWORD(r->lParam);
        return true;
    }
    return false;
}

TEST(Cursor, AWindowThatAppearsUnderAStillPointerShowsItsClassCursor) {
    HeadlessPlatform platform;
    HWND show = make_recorder(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480);
    platform.move(150, 150);
    SetCursor(0);  // as the show does
    platform.run_frames(2);
    EXPECT_EQ(GetCursor(), static_cast<HCURSOR>(0)) << "a class without a cursor keeps it hidden";
    EXPECT_FALSE(platform.backend().cursor_shown());

    EnableWindow(show, FALSE);  // as a modal dialog does to its owner
    // The dialog covers x 100 to 299 and y 100 to 219, so it appears under the pointer at (150,
    // 150). No move is injected; the frames alone have to bring the arrow.
    HWND dialog = make_arrowed(WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 200, 120, show);
    platform.run_frames(2);
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_ARROW));
    EXPECT_TRUE(platform.backend().cursor_shown());

    DestroyWindow(dialog);
    EnableWindow(show, TRUE);
    // The arrow from the dialog may still be the current cursor, and a class without one would
    // leave it showing, so it is hidden again first.
    SetCursor(0);
    received().clear();
    platform.move(20, 20);
    platform.run_frames(2);
    int16_t hit = 0;
    UINT message = 0;
    ASSERT_TRUE(last_set_cursor(show, hit, message));
    EXPECT_EQ(hit, HTCLIENT);
    EXPECT_EQ(message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), static_cast<HCURSOR>(0));
    EXPECT_FALSE(platform.backend().cursor_shown());
    DestroyWindow(show);
    platform.expect_no_leaks();
}

TEST(Cursor, EachPartOfAWindowNamesItsPartAndFramesShowTheArrow) {
    HeadlessPlatform platform;
    HWND framed = make_recorder(WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 200, 150);
    RECT client{};
    GetClientRect(framed, &client);
    POINT origin{0, 0};
    // The client origin is asked for rather than worked out from a caption height; the first case
    // below lies 10 pixels inside it.
    ClientToScreen(framed, &origin);
    ASSERT_GT(origin.y, 100) << "the window has a caption";
    HWND disabled = make_recorder(WS_POPUP | WS_DISABLED | WS_VISIBLE, 400, 100, 100, 100);
    const struct {
        int x, y;
        HWND window;
        int16_t hit;
        bool arrow;  // the arrow shows; otherwise the program's hidden cursor stays
    } cases[] = {
        {origin.x + 10, origin.y + 10, framed, HTCLIENT, false},
        {origin.x + 10, 100 + 2, framed, HTCAPTION, true},
        {450, 150, disabled, HTERROR, true},
        {20, 20, GetDesktopWindow(), HTCLIENT, true},
    };
    for (const auto& c : cases) {
        // Each case starts hidden, or the arrow left by the caption case would let the next one
        // pass by itself.
        SetCursor(0);
        received().clear();
        platform.move(c.x, c.y);
        platform.run_frames(1);
        // The desktop is not a recording window, so just its cursor can be checked.
        if (c.window != GetDesktopWindow()) {
            int16_t hit = 0;
            UINT message = 0;
            ASSERT_TRUE(last_set_cursor(c.window, hit, message)) << c.x << "," << c.y;
            EXPECT_EQ(hit, c.hit) << c.x << "," << c.y;
        }
        EXPECT_EQ(GetCursor() != 0, c.arrow) << c.x << "," << c.y;
        EXPECT_EQ(platform.backend().cursor_shown(), c.arrow) << c.x << "," << c.y;
    }
    DestroyWindow(framed);
    DestroyWindow(disabled);
}

// Decides for its children as well: a child's DefWindowProc sends WM_SETCURSOR to the parent
// first, and TRUE ends the matter there, so the child's class cursor is not set.
LRESULT hiding_parent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETCURSOR) {
        SetCursor(0);
        return TRUE;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

TEST(Cursor, AParentChoosesForItsChildrenFirstAndCaptureAsksNoOne) {
    HeadlessPlatform platform;
    WNDCLASS wc{};
    wc.lpfnWndProc = hiding_parent;
    wc.lpszClassName = "HidingParent";
    RegisterClass(&wc);
    HWND parent = CreateWindow("HidingParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, 0, 0, 0,
                               nullptr);
    make_arrowed(WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, parent);
    platform.move(50, 50);
    platform.run_frames(1);
    EXPECT_EQ(GetCursor(), static_cast<HCURSOR>(0)) << "the parent's choice holds";

    HWND other = make_arrowed(WS_POPUP | WS_VISIBLE, 400, 0, 100, 100);
    SetCapture(parent);
    // The pointer is now over `other`, whose class has the arrow, but `parent` holds the capture,
    // so the hidden cursor must stay.
    platform.move(450, 50);
    platform.run_frames(1);
    EXPECT_EQ(GetCursor(), static_cast<HCURSOR>(0)) << "the capturing window sets the cursor";
    ReleaseCapture();
    // One pixel on and still over `other`: with the capture gone, this move asks the window under
    // the pointer.
    platform.move(451, 50);
    platform.run_frames(1);
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_ARROW));
    DestroyWindow(other);
    DestroyWindow(parent);
}

}  // namespace
