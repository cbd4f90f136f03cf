#include <gtest/gtest.h>

#include "engine/show_state.h"
#include "messages/error_state.h"
#include "pictures/picture.h"
#include "platform/api.h"
#include "platform/user/message_queue.h"
#include "shell/shell_state.h"
#include "support/headless.h"

namespace {

struct Posted {
    UINT message;
    uint32_t at;  // ms after the show's start
    POINT cursor;
};

struct PollCase {
    const char* what;
    std::vector<Posted> queue;
    int16_t result;
    // Tells a message that was taken and dropped from one that was left alone: the small late move
    // is taken, but the key behind it still waits, so 1.
    int leftInQueue;  // messages still waiting afterwards
};

class PollInputTest : public ::testing::Test {};

TEST_F(PollInputTest, OnlyLateInputAndRealMovesCount) {
    const POINT here = {100, 100};
    const PollCase cases[] = {
        {"nothing waiting", {}, 0, 0},
        {"a move of 2 pixels", {{WM_MOUSEMOVE, 200, {102, 98}}}, 0, 0},
        {"a move of 3 pixels", {{WM_MOUSEMOVE, 200, {100, 103}}}, 1, 0},
        {"a button", {{WM_LBUTTONDOWN, 200, here}}, 1, 0},
        {"a key at 100 ms", {{WM_KEYDOWN, 100, here}}, 0, 0},
        {"a key at 150 ms", {{WM_KEYDOWN, 150, here}}, 0, 0},
        {"a key at 200 ms", {{WM_KEYDOWN, 200, here}}, 1, 0},
        {"a system key at 200 ms", {{WM_SYSKEYDOWN, 200, here}}, 1, 0},
        {"an early move, then a late key", {{WM_MOUSEMOVE, 10, {300, 300}}, {WM_KEYDOWN, 200, here}}, 1, 0},
        {"a small move hides a waiting key", {{WM_MOUSEMOVE, 200, here}, {WM_KEYDOWN, 200, here}}, 0, 1},
        {"a key release is no input", {{WM_KEYUP, 200, here}}, 0, 1},
    };
    for (const PollCase& c : cases) {
        SCOPED_TRACE(c.what);
        glim::testing::HeadlessPlatform platform(640, 480, 24);
        WNDCLASS windowClass = {};
        windowClass.lpfnWndProc = DefWindowProc;
        windowClass.lpszClassName = "PollTest";
        RegisterClass(&windowClass);
        HWND window = CreateWindow("PollTest", "", WS_POPUP, 0, 0, 640, 480, 0, 0, 0, nullptr);
        ASSERT_NE(window, 0);
        gShell.referencePoint = here;
        gShowStartTime = platform.now();
        ErrorState = kErrorNone;
        for (const Posted& posted : c.queue) {
            // The clock moves by the difference to each message's time, so a queue must list its
            // messages in time order: 10 then 200 advances by 10 and then by 190. The poll then
            // runs at the last message's time.
            platform.advance(gShowStartTime + posted.at - platform.now());
            glim::user::post_stamped(window, posted.message, 0, 0, posted.cursor);
        }
        EXPECT_EQ(PollUserInput(window), c.result);
        EXPECT_EQ(ErrorState, c.result ? kErrorInputDuringLoad : kErrorNone);
        int left = 0;
        MSG message;
        while (PeekMessage(&message, window, WM_KEYFIRST, WM_MOUSELAST, PM_REMOVE)) ++left;
        EXPECT_EQ(left, c.leftInQueue);
        DestroyWindow(window);
        UnregisterClass("PollTest", 0);
        EXPECT_TRUE(platform.live_handles().empty());
    }
    ErrorState = kErrorNone;
}

}  // namespace
