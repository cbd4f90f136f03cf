/*
 * Checks the message queue through the calls a program makes: what a filter lets through, when a
 * message gets its time and position, and how quit, destroyed windows and keys behave. Tests post
 * messages or inject input, take them with PeekMessage, GetMessage or the platform's loop, and
 * compare the MSG or what the recording windows noted. Injected input waits for the next look at
 * the queue, so the order of injection, peek and clock advance matters. The popups start hidden;
 * the keyboard tests show `a` first so that it gets the keys.
 */
#include <gtest/gtest.h>

#include "recording_window.h"
#include "support/headless.h"

using namespace glim::testing;

namespace {

class Queue : public ::testing::Test {
protected:
    void SetUp() override {
        received().clear();
        a = make_recorder(WS_POPUP, 0, 0, 100, 100);
        b = make_recorder(WS_POPUP, 200, 0, 100, 100);
        child = make_recorder(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, a, 7);
        received().clear();
    }
    HeadlessPlatform platform;
    HWND a = 0, b = 0, child = 0;
};

TEST_F(Queue, FiltersOnExactlyTheWindowAndTheRange) {
    struct Case {
        const char* what;
        HWND filter;
        UINT first, last;
        std::vector<UINT> expected;  // messages taken, in order
    };
    // Each case posts the same four messages. A range of 0 to 0 sets no limit. In the last case
    // `a` has WM_USER + 1 and + 10 waiting, and just the second lies within + 5 to + 20.
    const Case cases[] = {
        {"everything", 0, 0, 0, {WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_USER + 10}},
        {"window a only, not its child", a, 0, 0, {WM_USER + 1, WM_USER + 10}},
        {"the child alone", child, 0, 0, {WM_USER + 3}},
        {"a range", 0, WM_USER + 2, WM_USER + 3, {WM_USER + 2, WM_USER + 3}},
        {"window and range", a, WM_USER + 5, WM_USER + 20, {WM_USER + 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PostMessage(a, WM_USER + 1, 0, 0);
        PostMessage(b, WM_USER + 2, 0, 0);
        PostMessage(child, WM_USER + 3, 0, 0);
        PostMessage(a, WM_USER + 10, 0, 0);
        std::vector<UINT> taken;
        MSG msg;
        // Stops at a system message as well as at an empty queue, since `expected` lists posted
        // ones alone.
        while (PeekMessage(&msg, c.filter, c.first, c.last, PM_REMOVE) && msg.message >= WM_USER)
            taken.push_back(msg.message);
        EXPECT_EQ(taken, c.expected);
        // Clears what the filter left, such as WM_USER + 1 and + 10 in the range case, before the
        // next case posts.
        while (PeekMessage(&msg, 0, 0, 0xFFFF, PM_REMOVE)) {}
    }
}

TEST_F(Queue, NoRemoveLeavesTheMessageRemoveTakesIt) {
    PostMessage(a, WM_USER, 5, 6);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a);
    EXPECT_EQ(msg.wParam, 5);
    EXPECT_EQ(msg.lParam, 6);
    EXPECT_FALSE(PeekMessage(&msg, a, 0, 0, PM_REMOVE));
}

TEST_F(Queue, MessagesCarryPostTimeAndCursorPosition) {
    MSG msg;
    platform.move(40, 50);
    PeekMessage(&msg, 0, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);  // takes the input in
    platform.advance(100);
    uint32_t first_time = platform.now();
    PostMessage(a, WM_USER, 0, 0);
    platform.move(60, 70);
    // Takes in the move to (60, 70) after the first post, which must still report (40, 50).
    PeekMessage(&msg, 0, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
    platform.advance(250);
    uint32_t second_time = platform.now();
    PostMessage(b, WM_USER, 0, 0);
    // Puts the reading well after both posts, so a time taken at removal would differ.
    platform.advance(1000);

    ASSERT_TRUE(PeekMessage(&msg, a, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(msg.time, first_time);
    EXPECT_EQ(msg.pt.x, 40);
    EXPECT_EQ(msg.pt.y, 50);
    EXPECT_EQ(GetMessageTime(), first_time);
    ASSERT_TRUE(PeekMessage(&msg, b, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(msg.time, second_time);
    EXPECT_EQ(msg.pt.x, 60);
    EXPECT_EQ(msg.pt.y, 70);
}

TEST_F(Queue, EachPeekMovesTheVirtualClockOneMillisecond) {
    uint32_t start = platform.now();
    MSG msg;
    // Nothing waits for `a`, and each empty look still costs a millisecond, so a loop that just
    // polls sees time pass.
    for (int i = 0; i < 25; ++i) PeekMessage(&msg, a, 0, 0, PM_REMOVE);
    EXPECT_EQ(platform.now() - start, 25u);
}

TEST_F(Queue, SendMessageRunsTheProcedureAtOncePostWaits) {
    PostMessage(a, WM_USER + 1, 0, 0);
    EXPECT_EQ(count_of(a, WM_USER + 1), 0);
    SendMessage(a, WM_USER + 2, 3, 4);
    // Exactly one record: the send went past the post already waiting.
    ASSERT_EQ(received().size(), 1u);
    EXPECT_EQ(received()[0].message, WM_USER + 2u);
    EXPECT_EQ(received()[0].wParam, 3);
    platform.dispatch_pending();
    EXPECT_EQ(count_of(a, WM_USER + 1), 1);
}

TEST_F(Queue, PostingToABadWindowFailsAndIsReported) {
    HWND gone = make_recorder(WS_POPUP, 0, 0, 10, 10);
    DestroyWindow(gone);
    size_t reports = platform.problems().size();
    EXPECT_FALSE(PostMessage(gone, WM_USER, 0, 0));
    EXPECT_GT(platform.problems().size(), reports);
    EXPECT_TRUE(PostMessage(0, WM_USER, 0, 0));  // a thread message
}

TEST_F(Queue, DestroyingAWindowDropsItsQueuedMessages) {
    // Posted ahead of the message for `a`, so it would be taken first if it outlived its window.
    PostMessage(b, WM_USER, 0, 0);
    PostMessage(a, WM_USER, 0, 0);
    DestroyWindow(b);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, 0, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a);
    EXPECT_FALSE(PeekMessage(&msg, 0, WM_USER, WM_USER, PM_REMOVE));
}

TEST_F(Queue, QuitComesAfterPostedMessages) {
    // Asked for first but delivered last: quit waits until the posted message is gone, and is then
    // taken just once.
    PostQuitMessage(3);
    PostMessage(a, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 0u);
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT + 0u);
    EXPECT_EQ(msg.wParam, 3);
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0xFFFF, PM_REMOVE));
}

TEST_F(Queue, GetMessageWaitsForInputAndEndsAtQuit) {
    ShowWindow(a, SW_SHOW);
    platform.dispatch_pending();
    platform.key(VK_ESCAPE);
    MSG msg;
    // WM_CHAR also lies in this range, but no TranslateMessage runs here, so the release follows
    // the press directly.
    ASSERT_TRUE(GetMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST));
    EXPECT_EQ(msg.message, WM_KEYDOWN + 0u);
    EXPECT_EQ(msg.hwnd, a);
    ASSERT_TRUE(GetMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST));
    EXPECT_EQ(msg.message, WM_KEYUP + 0u);
    PostQuitMessage(9);
    // GetMessage returns zero for WM_QUIT but still fills in the MSG, so the exit code can be
    // read.
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.wParam, 9);
}

struct CharCase {
    const char* what;
    std::vector<int> held;
    int key;
    UINT expected_message;  // 0: no character
    int expected_char;
};

TEST_F(Queue, TranslateMessageMakesCharactersOfCharacterKeys) {
    ShowWindow(a, SW_SHOW);
    // Control keeps the low five bits of the letter: 'C' is 0x43, and 0x43 & 0x1F is 3.
    const CharCase cases[] = {
        {"letter", {}, 'A', WM_CHAR, 'a'},
        {"shifted letter", {VK_SHIFT}, 'A', WM_CHAR, 'A'},
        {"shifted digit", {VK_SHIFT}, '1', WM_CHAR, '!'},
        {"return", {}, VK_RETURN, WM_CHAR, '\r'},
        {"control letter", {VK_CONTROL}, 'C', WM_CHAR, 3},
        {"alt letter", {VK_MENU}, 'X', WM_SYSCHAR, 'x'},
        {"arrow has none", {}, VK_LEFT, 0, 0},
        {"function key has none", {}, VK_F1, 0, 0},
    };
    for (const CharCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (int k : c.held) platform.key_down(k);
        platform.dispatch_pending();
        // Drops the messages of the held keys, so got[0] is the press of the key under test.
        received().clear();
        platform.key(c.key);
        platform.dispatch_pending();
        for (int k : c.held) platform.key_up(k);
        platform.dispatch_pending();
        std::vector<UINT> got = received_messages(a);
        int chars = 0;
        for (const Received& r : received()) {
            if (r.message == WM_CHAR || r.message == WM_SYSCHAR) {
                ++chars;
                EXPECT_EQ(r.message, c.expected_message);
                EXPECT_EQ(r.wParam, c.expected_char);
            }
        }
        // The loop above checks nothing when no character came; the count catches a missing or a
        // doubled one.
        EXPECT_EQ(chars, c.expected_message ? 1 : 0);
        ASSERT_FALSE(got.empty());
        bool alt = !c.held.empty() && c.held[0] == VK_MENU;
        EXPECT_EQ(got[0], alt ? WM_SYSKEYDOWN + 0u : WM_KEYDOWN + 0u);
    }
}

TEST_F(Queue, KeyStateFollowsInput) {
    ShowWindow(a, SW_SHOW);
    platform.key_down(VK_SHIFT);
    platform.dispatch_pending();
    // The high bit of the SHORT means down, so a pressed key reads as negative.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    platform.key_up(VK_SHIFT);
    platform.dispatch_pending();
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

}  // namespace
