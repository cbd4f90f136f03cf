// Windows shown apart on a desktop (the headless backend acting as one): what the backend is
// told of each window, the caption bar left to the desktop, and what the desktop does to a
// window coming back to that window.
#include <gtest/gtest.h>

#include "support/headless.h"

using namespace glim::testing;
using glim::display::Area;
using glim::display::InputEvent;

namespace {

constexpr uint32_t kOwnerGround = 0x008000;
constexpr uint32_t kActiveCaption = 0x000080;
constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_VISIBLE;

class DesktopWindows : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "Ground";
        wc.hbrBackground = brush_ = CreateSolidBrush(RGB(0, 128, 0));
        ASSERT_TRUE(RegisterClass(&wc));
    }
    void TearDown() override {
        Close();
        UnregisterClass("Ground", 0);
        DeleteObject(brush_);
    }
    // An owner with a dialog over its client area and a caption-less pop-up of its own.
    void Open(bool apart) {
        platform.backend().act_as_desktop(apart);
        owner_ = CreateWindow("Ground", "Owner", kDialog, 100, 100, 300, 200, 0, 0, 0, nullptr);
        owned_ = CreateWindow("Ground", "Owned", kDialog, 150, 160, 200, 100, owner_, 0, 0, nullptr);
        popup_ = CreateWindow("Ground", "", WS_POPUP | WS_BORDER | WS_VISIBLE, 110, 270, 80, 40, owner_, 0, 0, nullptr);
        SetActiveWindow(owned_);
        platform.run_frames(3);
    }
    void Close() {
        for (HWND w : {popup_, owned_, owner_})
            if (IsWindow(w)) DestroyWindow(w);
    }
    InputEvent From(InputEvent::Type type, HWND window, int x = 0, int y = 0) {
        InputEvent e{type};
        e.window = window;
        e.x = x;
        e.y = y;
        return e;
    }

    HeadlessPlatform platform{640, 480, 24};
    HBRUSH brush_ = 0;
    HWND owner_ = 0, owned_ = 0, popup_ = 0;
};

TEST_F(DesktopWindows, EachWindowIsDescribedBelowItsCaptionWithItsTitleOwnerAndKind) {
    Open(true);
    const auto& shown = platform.backend().desktop_windows();
    ASSERT_EQ(shown.size(), 3u);
    // Top first: the active dialog, the pop-up, their owner.
    EXPECT_EQ(shown[0].id, owned_);
    EXPECT_EQ(shown[0].shown, (Area{150, 180, 350, 260}));  // 20 rows of caption bar above
    EXPECT_EQ(shown[0].title, "Owned");
    EXPECT_EQ(shown[0].owner, owner_);
    EXPECT_FALSE(shown[0].popup);
    EXPECT_TRUE(shown[0].active);
    EXPECT_EQ(shown[1].id, popup_);
    EXPECT_EQ(shown[1].shown, (Area{110, 270, 190, 310}));
    EXPECT_TRUE(shown[1].popup);
    EXPECT_EQ(shown[1].owner, owner_);
    EXPECT_EQ(shown[2].id, owner_);
    EXPECT_EQ(shown[2].owner, 0);
    EXPECT_FALSE(shown[2].active);

    // Hidden, a window leaves the desktop.
    ShowWindow(popup_, SW_HIDE);
    platform.run_frames(2);
    EXPECT_EQ(platform.backend().desktop_windows().size(), 2u);
}

TEST_F(DesktopWindows, TheCaptionBarIsTheDesktopsAndTheWindowBelowPaintsUnderIt) {
    struct Case {
        bool apart;
        // Points of the owner's client area under the dialog's top border and caption bar.
        uint32_t under_owned_border, under_owned_caption;
    };
    for (Case c : {Case{true, kOwnerGround, kOwnerGround}, Case{false, 0x000000, kActiveCaption}}) {
        SCOPED_TRACE(c.apart ? "apart" : "one view");
        Open(c.apart);
        SetWindowText(owned_, "Renamed");  // its frame drawn again, over what lies below
        platform.run_frames(2);
        EXPECT_EQ(platform.pixel(160, 160), c.under_owned_border);
        EXPECT_EQ(platform.pixel(160, 170), c.under_owned_caption);
        // A click there reaches the owner only when the caption is not on the screen.
        EXPECT_EQ(WindowFromPoint(POINT{160, 170}) == owner_, c.apart);
        Close();
    }
}

// Another program taking the desktop's focus deactivates the active window, focus and all;
// the focus coming back activates it again. Leaving any other window changes nothing.
TEST_F(DesktopWindows, TheFocusGoneToAnotherProgramDeactivatesTheActiveWindowUntilItComesBack) {
    Open(true);
    std::vector<WPARAM> activations;
    static std::vector<WPARAM>* seen = nullptr;
    seen = &activations;
    SetWindowLong(owned_, GWL_WNDPROC, ProcedureLong(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_ACTIVATE) seen->push_back(wp);
        return DefWindowProc(w, m, wp, lp);
    }));
    ASSERT_EQ(GetFocus(), owned_);
    platform.send(From(InputEvent::Type::Deactivated, owner_));
    platform.run_frames(1);
    EXPECT_EQ(GetActiveWindow(), owned_);
    platform.send(From(InputEvent::Type::Deactivated, owned_));
    platform.run_frames(1);
    EXPECT_EQ(GetActiveWindow(), (HWND)0);
    EXPECT_EQ(GetFocus(), (HWND)0);
    platform.send(From(InputEvent::Type::Activated, owned_));
    platform.run_frames(1);
    EXPECT_EQ(GetActiveWindow(), owned_);
    EXPECT_EQ(GetFocus(), owned_);
    EXPECT_EQ(activations, (std::vector<WPARAM>{WA_INACTIVE, WA_ACTIVE}));
}

TEST_F(DesktopWindows, AWindowThatCoversTheScreenIsShownAsOneView) {
    platform.backend().act_as_desktop(true);
    HWND show = CreateWindow("Ground", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, 0, 0, nullptr);
    HWND notice = CreateWindow("Ground", "Notice", kDialog, 100, 100, 200, 100, show, 0, 0, nullptr);
    platform.run_frames(3);
    EXPECT_TRUE(platform.backend().desktop_windows().empty());
    EXPECT_EQ(platform.pixel(150, 105), kActiveCaption);
    DestroyWindow(notice);
    DestroyWindow(show);
}

TEST_F(DesktopWindows, MovesFocusAndClosesFromTheDesktopReachTheirWindow) {
    Open(true);
    // Moved: the part below the caption now starts at 200, 220.
    platform.send(From(InputEvent::Type::Moved, owned_, 200, 220));
    platform.run_frames(2);
    RECT r;
    GetWindowRect(owned_, &r);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 200);
    EXPECT_EQ(platform.backend().desktop_windows()[0].shown, (Area{200, 220, 400, 300}));

    platform.send(From(InputEvent::Type::Activated, owner_));
    platform.run_frames(1);
    EXPECT_EQ(GetActiveWindow(), owner_);
    // Behind a modal dialog the owner is disabled: neither focus nor a close reaches it.
    SetActiveWindow(owned_);
    EnableWindow(owner_, FALSE);
    platform.send(From(InputEvent::Type::Activated, owner_));
    platform.send(From(InputEvent::Type::CloseRequest, owner_));
    platform.run_frames(2);
    EXPECT_EQ(GetActiveWindow(), owned_);
    EXPECT_TRUE(IsWindow(owner_));
    // The close button of the dialog closes that one alone.
    platform.send(From(InputEvent::Type::CloseRequest, owned_));
    platform.run_frames(2);
    EXPECT_FALSE(IsWindow(owned_));
    EXPECT_TRUE(IsWindow(owner_));
}

}  // namespace
