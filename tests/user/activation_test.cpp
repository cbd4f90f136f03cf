// Where activation goes when the active window ends: a modal dialog that ends while another
// popup of the same owner is still open hands activation, focus and the keys to that popup,
// never to the owner its dialogs keep disabled; on a desktop, the desktop's focus follows.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "recording_window.h"
#include "support/headless.h"

using namespace glim::testing;

namespace {

constexpr UINT kStepTimer = 1;

// Each tick of the stepper's timer runs the next step, also inside the modal loops that the
// steps open, so that message boxes can be stacked and ended one tick at a time.
std::deque<std::function<void()>> steps;

LRESULT stepper_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kStepTimer && !steps.empty()) {
        std::function<void()> step = std::move(steps.front());
        steps.pop_front();
        step();
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

HWND make_stepper() {
    WNDCLASS wc{};
    wc.lpfnWndProc = stepper_procedure;
    wc.lpszClassName = "Stepper";
    RegisterClass(&wc);
    return CreateWindow("Stepper", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, 0, 0, 0, nullptr);
}

std::string caption_of(HWND window) {
    char text[32] = "";
    if (window) GetWindowText(window, text, sizeof text);
    return text;
}

bool holds_focus(HWND window) {
    HWND focus = GetFocus();
    return focus && (focus == window || GetParent(focus) == window);
}

struct Box {
    const char* caption;
    int owner;  // 0 the stepper window, n the n-th box of the case
};

TEST(Activation, AnEndedMessageBoxHandsActivationAndKeysToTheOwnersPopupStillOpen) {
    const struct {
        const char* what;
        std::vector<Box> boxes;  // opened in this order; the last is ended by a key
        bool owner_disabled;     // by something else, before the first box
        const char* expected;    // caption of the box that is active next, or "other"
    } cases[] = {
        {"side by side: the older box of the same owner", {{"A", 0}, {"B", 0}}, false, "A"},
        {"nested: the box that owns it", {{"A", 0}, {"B", 1}}, false, "A"},
        {"nested, then one of the first owner: the newest box still open",
         {{"A", 0}, {"B", 1}, {"C", 0}}, false, "B"},
        {"a disabled owner with no other box: the next window, never the owner", {{"A", 0}}, true,
         "other"},
    };
    for (const auto& c : cases) {
        for (bool apart : {false, true}) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(apart ? "each window apart on a desktop" : "one view");
            HeadlessPlatform platform;
            platform.backend().act_as_desktop(apart);
            received().clear();
            HWND other = make_recorder(WS_POPUP | WS_VISIBLE, 400, 300, 100, 100);
            HWND owner = make_stepper();
            if (c.owner_disabled) EnableWindow(owner, FALSE);

            std::vector<HWND> boxes(c.boxes.size());
            std::vector<std::string> closed;
            for (size_t i = 0; i < c.boxes.size(); ++i) {
                steps.push_back([&, i] {
                    HWND box_owner = c.boxes[i].owner ? boxes[c.boxes[i].owner - 1] : owner;
                    MessageBox(box_owner, "", c.boxes[i].caption, MB_OK);
                    closed.push_back(c.boxes[i].caption);
                });
                // A box is active as it opens.
                steps.push_back([&, i] { boxes[i] = GetActiveWindow(); });
            }
            steps.push_back([&] { platform.key(VK_RETURN); });
            std::string active;
            bool focused = false;
            bool desktop_follows = false;
            steps.push_back([&] {
                active = caption_of(GetActiveWindow());
                focused = holds_focus(GetActiveWindow());
                for (const auto& shown : platform.backend().desktop_windows())
                    if (shown.active) desktop_follows = shown.id == GetActiveWindow();
                received().clear();
                platform.key(VK_RETURN);
            });
            bool key_reached = false;
            steps.push_back([&] {
                HWND expected = c.expected == std::string("other") ? other : 0;
                for (size_t i = 0; i < boxes.size(); ++i)
                    if (c.boxes[i].caption == std::string(c.expected)) expected = boxes[i];
                key_reached = expected == other ? count_of(other, WM_KEYDOWN) == 1 : !IsWindow(expected);
                for (HWND box : boxes)
                    if (IsWindow(box)) EndDialog(box, IDOK);
            });

            SetTimer(owner, kStepTimer, 20, nullptr);
            for (int tick = 0; tick < 200 && (!steps.empty() || closed.size() < boxes.size()); ++tick)
                platform.run_frames(1);
            KillTimer(owner, kStepTimer);
            steps.clear();

            for (size_t i = 0; i < boxes.size(); ++i) EXPECT_FALSE(IsWindow(boxes[i])) << i;
            ASSERT_EQ(closed.size(), boxes.size());
            EXPECT_EQ(closed.back(), c.boxes.front().caption);
            EXPECT_EQ(active, c.expected == std::string("other") ? "recorder" : c.expected);
            EXPECT_TRUE(focused);
            EXPECT_TRUE(desktop_follows || !apart) << "the desktop's focus is elsewhere";
            EXPECT_TRUE(key_reached) << "the key after the first box ended went elsewhere";
            EXPECT_EQ(GetActiveWindow(), c.owner_disabled ? other : owner);
            DestroyWindow(owner);
        }
    }
}

// The same order for windows that are hidden or destroyed outside a modal loop: the owner
// first, or its popup used last while it is disabled, and only then the z-order.
TEST(Activation, AHiddenOrDestroyedWindowPassesActivationToItsOwnerOrTheOwnersLastPopup) {
    const DWORD shown = WS_POPUP | WS_VISIBLE;
    const struct {
        const char* what;
        bool hide;  // else destroy
        // Makes the windows; gives the active window that leaves and the one expected next.
        std::function<std::pair<HWND, HWND>()> arrange;
    } cases[] = {
        {"an enabled owner, though another window lies above it", false,
         [&] {
             HWND owner = make_recorder(shown, 0, 0, 100, 100);
             HWND above = make_recorder(shown, 50, 50, 100, 100);
             HWND popup = make_recorder(shown, 20, 20, 40, 40, owner);
             EXPECT_TRUE(GetParent(popup) == owner && GetActiveWindow() == popup);
             (void)above;
             return std::pair{popup, owner};
         }},
        {"a disabled owner: its popup used last, not the one above it", true,
         [&] {
             HWND owner = make_recorder(shown, 0, 0, 100, 100);
             HWND first = make_recorder(shown, 10, 10, 40, 40, owner);
             HWND second = make_recorder(shown, 20, 20, 40, 40, owner);
             HWND leaving = make_recorder(shown, 30, 30, 40, 40, owner);
             SetWindowPos(first, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
             EnableWindow(owner, FALSE);
             return std::pair{leaving, second};
         }},
        {"a disabled owner with no popup left: the next window, never the owner", false,
         [&] {
             HWND other = make_recorder(shown, 200, 0, 100, 100);
             HWND owner = make_recorder(shown, 0, 0, 100, 100);
             HWND popup = make_recorder(shown, 20, 20, 40, 40, owner);
             EnableWindow(owner, FALSE);
             return std::pair{popup, other};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessPlatform platform;
        auto [leaving, expected] = c.arrange();
        ASSERT_EQ(GetActiveWindow(), leaving);
        received().clear();
        if (c.hide) ShowWindow(leaving, SW_HIDE);
        else DestroyWindow(leaving);
        EXPECT_EQ(GetActiveWindow(), expected);
        EXPECT_EQ(GetFocus(), expected);
        EXPECT_EQ(count_of(expected, WM_ACTIVATE), 1);
    }
}

}  // namespace
