// Input that arrives in one batch is settled message by message: the key state, the focus
// and the capture as of each message, not as of the batch's arrival.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "recording_window.h"
#include "support/headless.h"

using namespace glim::testing;

namespace {

// Two popups side by side, `a` over x 0 to 99 and `b` over x 200 to 299, with two children in `a`.
// The platform is a member, so it exists before SetUp creates the windows.
class BatchedInput : public ::testing::Test {
protected:
    void SetUp() override {
        a = make_recorder(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
        b = make_recorder(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
        first = make_recorder(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, a, 1);
        second = make_recorder(WS_CHILD | WS_VISIBLE, 40, 10, 20, 20, a, 2);
        // Creating the windows sends them messages; the counts in the tests start from here.
        received().clear();
    }

    // Takes every waiting message as a message loop does, calling `before` ahead of each
    // dispatch.
    void drain(const std::function<void(const MSG&)>& before = {}) {
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            // Runs after the message has left the queue but before it is translated, so a focus or
            // capture change made here cannot redirect this message, just later ones.
            if (before) before(msg);
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    std::string characters_of(HWND window) {
        std::string text;
        for (const Received& r : received())
            if (r.window == window && r.message == WM_CHAR) text += static_cast<char>(r.wParam);
        return text;
    }

    HeadlessPlatform platform;
    HWND a = 0, b = 0, first = 0, second = 0;
};

// type() queues the whole text before drain() translates any of it, so "aB!c" comes out right only
// if each character uses the shift state of its own key press, not the state at the end of the
// batch.
TEST_F(BatchedInput, TypedTextKeepsItsShiftedCharacters) {
    SetFocus(first);
    for (const char* text : {"X", ":", "aB!c", "Hello, World?"}) {
        SCOPED_TRACE(text);
        received().clear();
        platform.type(text);
        drain();
        EXPECT_EQ(characters_of(first), text);
    }
}

TEST_F(BatchedInput, KeyStateIsAsOfTheMessageBeingHandled) {
    SetFocus(first);
    platform.key_down(VK_SHIFT);
    platform.key(VK_TAB);
    platform.key_up(VK_SHIFT);
    platform.key(VK_TAB);
    std::vector<bool> shift_at_tab;
    drain([&](const MSG& msg) {
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB)
            shift_at_tab.push_back(GetKeyState(VK_SHIFT) < 0);
    });
    // Both Tabs and the Shift release wait together; the state after the whole batch would give
    // false for both.
    EXPECT_EQ(shift_at_tab, (std::vector<bool>{true, false}));
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(BatchedInput, LookingWithoutRemovingLeavesTheKeyStateAlone) {
    SetFocus(first);
    platform.key_down(VK_SHIFT);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    // The Shift press has been seen, yet it counts as pressed only once it is removed.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    ASSERT_TRUE(PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
}

TEST_F(BatchedInput, AKeyThatMovesTheFocusSendsTheNextKeysToTheNewFocus) {
    SetFocus(first);
    platform.key(VK_TAB);
    platform.type("q");
    drain([&](const MSG& msg) {
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB) SetFocus(second);
    });
    // Tab's press was already addressed to `first`. Its release and both events of Q follow the
    // focus, which makes the two WM_KEYUP of `second`.
    EXPECT_EQ(count_of(first, WM_KEYDOWN), 1);
    EXPECT_EQ(count_of(first, WM_KEYUP), 0);
    EXPECT_EQ(count_of(second, WM_KEYUP), 2);
    EXPECT_EQ(characters_of(second), "q");
}

TEST_F(BatchedInput, CaptureTakenOnAPressGetsTheRestOfTheBatch) {
    // The press is over `b`; without the capture, the move and the release at (50, 50) would go to
    // `a`.
    platform.press(210, 10);
    platform.move(50, 50);  // over a
    platform.release(50, 50);
    drain([&](const MSG& msg) {
        if (msg.message == WM_LBUTTONDOWN) SetCapture(msg.hwnd);
        if (msg.message == WM_LBUTTONUP) ReleaseCapture();
    });
    EXPECT_EQ(count_of(b, WM_LBUTTONDOWN), 1);
    EXPECT_EQ(count_of(b, WM_LBUTTONUP), 1);
    EXPECT_EQ(count_of(a, WM_MOUSEMOVE), 0);
    EXPECT_EQ(count_of(a, WM_LBUTTONUP), 0);
}

TEST_F(BatchedInput, FilteredPeekFindsInputForItsWindowBehindOtherInput) {
    SetActiveWindow(a);
    SetFocus(a);
    platform.move(210, 10);  // over b: a mouse message for b waits first
    platform.key('K');
    platform.move(250, 20);
    MSG msg;
    // Takes the batch in at this time; nothing matches the filter.
    EXPECT_FALSE(PeekMessage(&msg, a, WM_USER, WM_USER, PM_REMOVE));
    uint32_t delivered = platform.now();
    platform.advance(300);

    EXPECT_FALSE(PeekMessage(&msg, b, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessage(&msg, a, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a);
    EXPECT_EQ(msg.message, WM_KEYDOWN + 0u);
    EXPECT_EQ(msg.wParam, 'K');
    EXPECT_EQ(msg.time, delivered);
    // The position is the one at the key press, between the two moves, not the pointer's last
    // place at (250, 20).
    EXPECT_EQ(msg.pt.x, 210);
    EXPECT_EQ(msg.pt.y, 10);
    EXPECT_LT(GetKeyState('K'), 0);

    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, b);
    EXPECT_EQ(msg.message, WM_MOUSEMOVE + 0u);
    EXPECT_EQ(msg.time, delivered);
    // 210 less the left edge of `b` at 200. The first move was kept, not replaced by the second,
    // which would give 50.
    EXPECT_EQ(LOWORD(msg.lParam), 10);
    ASSERT_TRUE(PeekMessage(&msg, a, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_KEYUP + 0u);
    EXPECT_GE(GetKeyState('K'), 0);
}

}  // namespace
