/*
 * Checks the window manager: creation and destruction, window data, geometry, clipping,
 * activation, focus and input. Windows of the "Lifecycle" class write their creation parameters
 * and destruction messages into globals that the fixture resets, while tests about focus and input
 * use the recording windows and their shared list. Tests act through API calls or simulated input,
 * dispatch what is pending where messages have to flow, and then compare state or message order.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "recording_window.h"
#include "support/headless.h"
#include "gdi/window_area.h"

using namespace glim::testing;

namespace {

struct CreateSeen {
    int calls = 0;
    void* param = nullptr;
    std::string name;
    int16_t cx = 0;
};
CreateSeen create_seen;
std::vector<std::pair<HWND, UINT>> lifecycle;

LRESULT lifecycle_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
    case WM_CREATE: {
        // Both messages carry a CREATESTRUCT in lParam. It need not outlive the call, so its
        // values are copied out here.
        auto* cs = static_cast<CREATESTRUCT*>(ParamPointer(lParam));
        ++create_seen.calls;
        if (cs) {
            create_seen.param = cs->lpCreateParams;
            // A std::string must not be built from a null pointer, so a window without a name is
            // recorded as "".
            create_seen.name = cs->lpszName ? cs->lpszName : "";
            create_seen.cx = cs->cx;
        }
        break;
    }
    case WM_DESTROY:
    // Noted on the way in, before the default handling, so the list shows the order in which
    // windows are told.
    case WM_NCDESTROY: lifecycle.push_back({window, message}); break;
    default: break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

class Windows : public ::testing::Test {
protected:
    void SetUp() override {
        received().clear();
        lifecycle.clear();
        create_seen = {};
        WNDCLASS wc{};
        wc.lpfnWndProc = lifecycle_procedure;
        wc.lpszClassName = "Lifecycle";
        // Room for two LONGs, at offsets 0 and 4; the test of extra bytes depends on this size.
        wc.cbWndExtra = 8;
        ASSERT_TRUE(RegisterClass(&wc));
    }
    HWND make(DWORD style, int x, int y, int w, int h, HWND parent = 0, int id = 0, void* param = nullptr) {
        // Spelled in lower case although registered as "Lifecycle": class names are matched
        // without regard to case.
        return CreateWindow("lifecycle", "Title", style, x, y, w, h, parent, static_cast<HMENU>(id), 0, param);
    }
    HeadlessPlatform platform{320, 240, 24};
};

TEST_F(Windows, CreationPassesItsParametersAndDestructionTearsDownChildrenToo) {
    int marker = 0;
    HWND top = make(WS_POPUP, 0, 0, 100, 80, 0, 0, &marker);
    ASSERT_TRUE(top);
    EXPECT_EQ(create_seen.calls, 2);  // WM_NCCREATE and WM_CREATE
    EXPECT_EQ(create_seen.param, &marker);
    EXPECT_EQ(create_seen.name, "Title");
    EXPECT_EQ(create_seen.cx, 100);
    char text[16];
    // The length returned leaves out the terminating zero.
    EXPECT_EQ(GetWindowText(top, text, sizeof text), 5);
    EXPECT_STREQ(text, "Title");

    HWND child = make(WS_CHILD | WS_VISIBLE, 5, 5, 10, 10, top, 42);
    HWND grandchild = make(WS_CHILD | WS_VISIBLE, 1, 1, 5, 5, child, 43);
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetWindowLong(child, GWL_ID), 42);
    // A timer and a posted message are left pending on the child to show that destroying its
    // parent discards them. The 50 ms advance further down would make the 10 ms timer due if it
    // had survived.
    SetTimer(child, 1, 10, nullptr);
    PostMessage(child, WM_USER, 0, 0);

    ASSERT_TRUE(DestroyWindow(top));
    // WM_DESTROY reaches the window first (its children still exist then), WM_NCDESTROY
    // comes once the children are gone.
    std::vector<std::pair<HWND, UINT>> expected = {
        {top, WM_DESTROY}, {child, WM_DESTROY}, {grandchild, WM_DESTROY},
        {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY}};
    EXPECT_EQ(lifecycle, expected);
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(grandchild));
    platform.advance(50);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0xFFFF, PM_REMOVE));  // timer and message gone
    platform.expect_no_leaks();
}

TEST_F(Windows, UnknownClassOrBadParentFailsCreation) {
    EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr), 0);
    // A child window needs an existing parent, and 0x1234 is not the handle of one.
    EXPECT_EQ(make(WS_CHILD, 0, 0, 1, 1, 0x1234), 0);
    EXPECT_FALSE(UnregisterClass("NoSuchClass", 0));
    HWND w = make(WS_POPUP, 0, 0, 1, 1);
    EXPECT_FALSE(UnregisterClass("Lifecycle", 0));  // a window of it still exists
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClass("Lifecycle", 0));
}

LRESULT subclass_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Answers WM_USER itself, which proves that the replacement is in force, and hands the rest on
    // to the former procedure.
    if (message == WM_USER) return 77;
    return CallWindowProc(lifecycle_procedure, window, message, wParam, lParam);
}

TEST_F(Windows, WindowLongsSubclassingAndExtraBytes) {
    HWND w = make(WS_POPUP, 0, 0, 10, 10);
    // SetWindowLong returns the value it replaces. Procedures pass through a LONG by ProcedureLong
    // and come back by LongProcedure, which must give the same pointer.
    LONG former = SetWindowLong(w, GWL_WNDPROC, ProcedureLong(subclass_procedure));
    EXPECT_EQ(LongProcedure(former), lifecycle_procedure);
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 77);
    SetWindowLong(w, GWL_USERDATA, 1234);
    EXPECT_EQ(GetWindowLong(w, GWL_USERDATA), 1234);
    SetWindowLong(w, 4, -5);
    EXPECT_EQ(GetWindowLong(w, 4), -5);
    // The first LONG is still zero: extra bytes start cleared, and writing at offset 4 doesn't
    // touch offsets 0 to 3.
    EXPECT_EQ(GetWindowLong(w, 0), 0);
    EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_POPUP);
    SetWindowText(w, "changed");
    EXPECT_EQ(SendMessage(w, WM_GETTEXTLENGTH, 0, 0), 7);
    char small[4];
    EXPECT_EQ(GetWindowText(w, small, sizeof small), 3);  // truncated, terminated
    EXPECT_STREQ(small, "cha");
    size_t before = platform.problems().size();
    GetWindowLong(w, 8);  // past the 8 extra bytes
    // The bad offset must be reported as a problem; the value returned is not checked.
    EXPECT_GT(platform.problems().size(), before);
}

TEST_F(Windows, GeometryOfFramesChildrenAndConversions) {
    HWND top = make(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 20, 30, 200, 150);
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.bottom, 180);
    RECT client;
    GetClientRect(top, &client);
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.right, 198);  // a one-pixel border each side
    // Two border lines come off the height, and the caption takes one less than its metric. With a
    // metric of 20 the client area would be 150 - 2 - 19 = 129 high.
    EXPECT_EQ(client.bottom, 150 - 2 - (GetSystemMetrics(SM_CYCAPTION) - 1));

    HWND child = make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 40, top, 1);
    GetWindowRect(child, &r);
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    // A child's position counts from its parent's client area, so the border and caption of `top`
    // are included through the converted origin.
    EXPECT_EQ(r.left, origin.x + 10);
    EXPECT_EQ(r.top, origin.y + 10);
    POINT p{static_cast<int16_t>(r.left + 3), static_cast<int16_t>(r.top + 4)};
    EXPECT_EQ(WindowFromPoint(p), child);
    ScreenToClient(child, &p);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 4);
    EnableWindow(child, FALSE);
    // ScreenToClient changed `p` in place, so the screen position has to be set again.
    p = {static_cast<int16_t>(r.left + 3), static_cast<int16_t>(r.top + 4)};
    EXPECT_EQ(WindowFromPoint(p), top);  // a disabled child leaves the point to its parent
    // On the 320 by 240 screen but outside `top`, which ends at x = 220 and y = 180.
    EXPECT_EQ(WindowFromPoint(POINT{300, 230}), GetDesktopWindow());

    MoveWindow(top, 0, 0, 100, 100, TRUE);
    GetWindowRect(child, &r);
    // The child moves along with its parent: one border pixel plus its own offset of 10.
    EXPECT_EQ(r.left, 1 + 10);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 240);
}

// The area the window manager hands the drawing layer, asked through gdi's side.
TEST_F(Windows, DrawTargetIsClippedByParentsAndWindowsAbove) {
    HWND low = make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND child = make(WS_CHILD | WS_VISIBLE, 80, 80, 50, 50, low, 1);  // sticks out of low
    HWND high = make(WS_POPUP | WS_VISIBLE, 50, 0, 100, 50);
    HWND topmost = make(WS_POPUP, 0, 90, 10, 10);
    // Created hidden, then shown and made topmost in one call; the flags keep position and size,
    // so the zeros are ignored.
    SetWindowPos(topmost, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    // Activating low would raise it: keep z-order as made by showing high last.
    SetWindowPos(high, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    // True when none of the window's visible rectangles holds the point. Right and bottom are
    // exclusive, so neighbouring rectangles never share a pixel.
    auto covered = [](HWND window, int x, int y) {
        glim::gdi::WindowArea target;
        EXPECT_TRUE(glim::gdi::window_area(window, false, target));
        for (const glim::gdi::Rect& r : target.visible) {
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return false;
        }
        return true;
    };
    EXPECT_FALSE(covered(low, 10, 10));
    EXPECT_TRUE(covered(low, 60, 10));   // under high
    EXPECT_TRUE(covered(low, 5, 95));    // under the topmost window
    EXPECT_FALSE(covered(child, 90, 90));
    // The child reaches to 130, but `low` ends at 100 and cuts it off there.
    EXPECT_TRUE(covered(child, 110, 110));  // outside its parent
    EXPECT_FALSE(covered(high, 60, 10));

    glim::gdi::WindowArea target;
    ASSERT_TRUE(glim::gdi::window_area(child, false, target));
    EXPECT_EQ(target.origin_x, 80);
    // Hiding a window must change this number, and the area asked for afterwards no longer has the
    // hole at (60, 10).
    unsigned generation = glim::gdi::window_layout_generation();
    ShowWindow(high, SW_HIDE);
    EXPECT_NE(glim::gdi::window_layout_generation(), generation);
    EXPECT_FALSE(covered(low, 60, 10));
    EXPECT_FALSE(glim::gdi::window_area(0x7777, false, target));
}

TEST_F(Windows, ShowingActivatesAndFocusMovesWithMessages) {
    HWND first = make_recorder(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetFocus(), first);  // the default handling gives the active window the focus
    HWND edit = make_recorder(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, first, 5);
    // Drops the messages of creation and activation, so the lists below hold just what SetFocus
    // caused.
    received().clear();
    EXPECT_EQ(SetFocus(edit), first);
    EXPECT_EQ(received_messages(first), std::vector<UINT>{WM_KILLFOCUS});
    EXPECT_EQ(received_messages(edit), std::vector<UINT>{WM_SETFOCUS});

    HWND second = make_recorder(WS_POPUP, 0, 0, 50, 50);
    received().clear();
    ShowWindow(second, SW_SHOW);
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(count_of(first, WM_ACTIVATE), 1);
    // The focus was on the child of the window losing activation, so it is the child that hears of
    // the loss.
    EXPECT_EQ(count_of(edit, WM_KILLFOCUS), 1);
    EXPECT_EQ(GetFocus(), second);

    DestroyWindow(second);
    EXPECT_EQ(GetActiveWindow(), first);  // activation falls back
    SetCapture(edit);
    DestroyWindow(edit);
    // Destroying the window that holds the capture must release it, or mouse messages would go to
    // a dead handle.
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(Windows, InputGoesToFocusOrUnderTheCursorAndNeverToDisabledWindows) {
    HWND top = make_recorder(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND child = make_recorder(WS_CHILD | WS_VISIBLE, 50, 50, 20, 20, top, 1);
    platform.dispatch_pending();  // first paints
    received().clear();
    platform.click(55, 57);
    platform.dispatch_pending();
    // Each mouse message comes after the window under the pointer was asked for the cursor.
    std::vector<UINT> expected = {WM_SETCURSOR, WM_MOUSEMOVE, WM_SETCURSOR, WM_LBUTTONDOWN,
                                  WM_SETCURSOR, WM_LBUTTONUP};
    EXPECT_EQ(received_messages(child), expected);
    for (const Received& r : received()) {
        if (r.message == WM_LBUTTONDOWN) {
            // The click at (55, 57) less the child's corner at (50, 50).
            EXPECT_EQ(LOWORD(r.lParam), 5);  // client coordinates of the child
            EXPECT_EQ(HIWORD(r.lParam), 7);
            EXPECT_EQ(r.wParam & MK_LBUTTON, MK_LBUTTON);
        }
    }
    SetCapture(top);
    received().clear();
    platform.move(60, 60);
    platform.dispatch_pending();
    // With the capture set, the move goes to `top` although (60, 60) lies over the child, and no
    // WM_SETCURSOR comes before it.
    EXPECT_EQ(received_messages(top), std::vector<UINT>{WM_MOUSEMOVE});
    ReleaseCapture();

    SetFocus(child);
    received().clear();
    platform.key(VK_SPACE);
    platform.dispatch_pending();
    EXPECT_EQ(count_of(child, WM_KEYDOWN), 1);
    EXPECT_EQ(count_of(child, WM_CHAR), 1);

    // The child itself stays enabled and keeps its own state, but a disabled parent must block its
    // keys as well. The click at (10, 10) lands on `top` outside the child.
    EnableWindow(top, FALSE);
    received().clear();
    platform.key(VK_SPACE);
    platform.click(10, 10);
    platform.dispatch_pending();
    EXPECT_EQ(count_of(top, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(count_of(child, WM_KEYDOWN), 0);
}

TEST_F(Windows, CloseAndSystemCloseDestroyTheWindowOtherCommandsDoNothing) {
    HWND w = make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    platform.syscommand(SC_SCREENSAVE);
    platform.dispatch_pending();
    EXPECT_TRUE(IsWindow(w));
    // The default handling turns this into WM_CLOSE, whose default in turn destroys the window.
    platform.syscommand(SC_CLOSE);
    platform.dispatch_pending();
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(Windows, CursorAndSystemMetrics) {
    HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    EXPECT_NE(arrow, 0);
    // SetCursor returns the cursor it replaces, so this also shows that the arrow is what a new
    // platform starts with.
    EXPECT_EQ(SetCursor(0), arrow);
    EXPECT_EQ(SetCursor(arrow), 0);
    POINT p;
    platform.move(12, 34);
    platform.dispatch_pending();
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 34);
}

}  // namespace

namespace {

TEST_F(Windows, OnlyTopLevelWindowsHaveAFrameChildrenDrawTheirOwnBorders) {
    struct Case {
        DWORD style;
        int client_width;  // of a 100-pixel-wide window
    };
    HWND parent = make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    // Widths lost count both sides: a plain border takes 1 pixel each, leaving 98, and the dialog
    // and sizing frames 4 each, leaving 92. The child cases keep all 100 despite their border
    // styles.
    const Case cases[] = {
        {WS_POPUP, 100},
        {WS_POPUP | WS_BORDER, 98},
        {WS_POPUP | WS_DLGFRAME, 92},
        {WS_POPUP | WS_THICKFRAME, 92},
        {WS_CHILD | WS_BORDER, 100},
        {WS_CHILD | WS_CAPTION, 100},
    };
    for (const Case& c : cases) {
        // Names the style in a failure message, as the checks are the same lines for each case.
        SCOPED_TRACE(c.style);
        HWND w = make(c.style, 0, 0, 100, 50, (c.style & WS_CHILD) ? parent : 0, 1);
        RECT client;
        GetClientRect(w, &client);
        EXPECT_EQ(client.right, c.client_width);
        DestroyWindow(w);
    }
}

}  // namespace
