/*
 * Checks timers and the pacing of message loops against the headless platform's virtual clock.
 * That clock moves when the program looks at an empty queue, waits or idles, or when a test
 * advances it, so elapsed times can be compared tightly. The timer tests run a small message loop
 * in the fixture and collect arrival times; the pacing tests count how many turns a loop gets in a
 * span of virtual time.
 */
#include <gtest/gtest.h>

#include "recording_window.h"
#include "support/headless.h"
#include "user/pacing.h"

using namespace glim::testing;

namespace {

class Timers : public ::testing::Test {
protected:
    void SetUp() override {
        received().clear();
        window = make_recorder(WS_POPUP, 0, 0, 10, 10);
        // The second clear drops the messages of the window's own creation.
        received().clear();
    }
    // Times (from the start) at which WM_TIMER with `id` arrived while running `ms`.
    std::vector<uint32_t> timer_times(UINT id, uint32_t ms) {
        std::vector<uint32_t> times;
        uint32_t start = platform.now();
        MSG msg;
        // The loop ends because peeking moves the virtual clock. The unsigned difference stays
        // right even if the clock wraps.
        while (platform.now() - start < ms) {
            if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_TIMER && msg.wParam == id) times.push_back(msg.time - start);
                // Messages that don't match `id` are dispatched too, and this call is what runs a
                // timer procedure.
                DispatchMessage(&msg);
            }
        }
        return times;
    }
    HeadlessPlatform platform;
    HWND window = 0;
};

TEST_F(Timers, FireOnTheVirtualClockAtTheirPeriod) {
    ASSERT_EQ(SetTimer(window, 100, 100, nullptr), 100u);
    std::vector<uint32_t> times = timer_times(100, 450);
    // Due at 100, 200, 300 and 400; the fifth at 500 lies past the 450 ms.
    ASSERT_EQ(times.size(), 4u);
    for (size_t i = 0; i < times.size(); ++i) {
        // Within a frame of the due time: an idle program looks once per frame.
        EXPECT_GE(times[i], 100 * (i + 1));
        EXPECT_LT(times[i], 100 * (i + 1) + 17);
    }
}

TEST_F(Timers, SettingTheSameIdentifierAgainReplacesThePeriod) {
    SetTimer(window, 100, 1000, nullptr);
    SetTimer(window, 100, 50, nullptr);
    std::vector<uint32_t> times = timer_times(100, 220);
    // With the new period the timer is due at 50, 100, 150 and 200. Had the 1000 ms period stayed,
    // nothing would arrive within 220 ms.
    EXPECT_EQ(times.size(), 4u);
    ASSERT_TRUE(KillTimer(window, 100));
    EXPECT_TRUE(timer_times(100, 200).empty());
    EXPECT_FALSE(KillTimer(window, 100));
}

TEST_F(Timers, TimerMessagesComeOnlyWhenNothingElseWaits) {
    SetTimer(window, 1, 10, nullptr);
    // Five periods of 10 ms pass without a look at the queue, which sets up the check for a single
    // late message below.
    platform.advance(50);
    PostMessage(window, WM_USER, 0, 0);
    PostMessage(window, WM_USER + 1, 0, 0);
    MSG msg;
    std::vector<UINT> order;
    for (int i = 0; i < 3 && PeekMessage(&msg, 0, 0, 0xFFFF, PM_REMOVE); ++i) order.push_back(msg.message);
    std::vector<UINT> expected = {WM_USER, WM_USER + 1, WM_TIMER};
    EXPECT_EQ(order, expected);
    // One message for a late timer, not one per missed period.
    EXPECT_FALSE(PeekMessage(&msg, 0, WM_TIMER, WM_TIMER, PM_REMOVE));
}

TEST_F(Timers, PeriodsShorterThanTenMillisecondsAreRaisedToTen) {
    // A 1 ms timer would be due again at every look at the queue.
    SetTimer(window, 1, 1, nullptr);
    std::vector<uint32_t> times = timer_times(1, 100);
    // Looking about once per 16 to 17 ms frame leaves room for five or six messages in 100 ms, not
    // ten.
    ASSERT_GE(times.size(), 5u);
    for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 10u);
}

TEST_F(Timers, WaitMessageSleepsUntilATimerComesDueOrReturnsAtOnceWhenAMessageWaits) {
    SetTimer(window, 100, 5000, nullptr);
    uint32_t start = platform.now();
    WaitMessage();
    EXPECT_GE(platform.now() - start, 5000u);
    EXPECT_LT(platform.now() - start, 5000u + 17);
    MSG msg;
    // Takes the timer message out, so that the next WaitMessage can return at once only because of
    // the posted one.
    EXPECT_TRUE(PeekMessage(&msg, 0, WM_TIMER, WM_TIMER, PM_REMOVE));

    PostMessage(window, WM_USER, 0, 0);
    start = platform.now();
    WaitMessage();
    EXPECT_LT(platform.now() - start, 2u);
    EXPECT_TRUE(PeekMessage(&msg, 0, WM_USER, WM_USER, PM_REMOVE));
}

int procedure_calls = 0;
void count_calls(HWND, UINT message, UINT, DWORD) { procedure_calls += message == WM_TIMER; }

TEST_F(Timers, ATimerProcedureIsCalledByDispatchMessage) {
    procedure_calls = 0;
    // Without a window the identifier passed in doesn't count; the one returned must be used for
    // matching and for KillTimer.
    UINT id = SetTimer(0, 0, 30, count_calls);
    ASSERT_NE(id, 0u);
    timer_times(id, 100);
    // Periods of 30 ms end at 30, 60 and 90 within the 100 ms.
    EXPECT_EQ(procedure_calls, 3);
    EXPECT_EQ(count_of(window, WM_TIMER), 0);
    KillTimer(0, id);
}

TEST(Pacing, AnIdleLoopRunsAtMostOneTurnPerFrame) {
    HeadlessPlatform platform;
    uint32_t start = platform.now();
    int turns = 0;
    MSG msg;
    while (platform.now() - start < 1000) {
        // An unfiltered peek that finds nothing waits for the next frame, so 1000 ms give about 60
        // turns; the bounds allow one either way.
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) ++turns;  // the program's step would run here
    }
    EXPECT_GE(turns, 59);
    EXPECT_LE(turns, 61);
    // Filtered polls never wait: a millisecond each.
    start = platform.now();
    for (int i = 0; i < 100; ++i) PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE);
    EXPECT_EQ(platform.now() - start, 100u);
}

TEST(Pacing, AModalLoopIdlingAfterAnEmptyPeekAlsoRunsOncePerFrame) {
    HeadlessPlatform platform;
    uint32_t start = platform.now();
    int notifications = 0;
    MSG msg;
    while (platform.now() - start < 1000) {
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            ++notifications;  // WM_ENTERIDLE would go to the owner here
            // Must not wait a second time after the empty peek has already waited, or the loop
            // would get only about 30 turns.
            glim::user::idle_turn();
        }
    }
    EXPECT_GE(notifications, 59);
    EXPECT_LE(notifications, 61);
    start = platform.now();
    int turns = 0;
    while (platform.now() - start < 500) {
        glim::user::idle_turn();  // a loop that only idles
        ++turns;
    }
    EXPECT_GE(turns, 29);
    EXPECT_LE(turns, 31);
}

TEST(Pacing, InputWakesAWaitingTurnAndFrameBoundariesFollowSixtyHertz) {
    // Boundaries are multiples of 1000/60 ms rounded up: 16.7 gives 17, 33.3 gives 34, and the
    // sixtieth is exactly 1000. A time on a boundary yields the one after it.
    EXPECT_EQ(glim::user::next_frame_boundary(0), 17u);
    EXPECT_EQ(glim::user::next_frame_boundary(17), 34u);
    EXPECT_EQ(glim::user::next_frame_boundary(999), 1000u);
    HeadlessPlatform platform;
    HWND w = make_recorder(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    platform.run_frames(1);
    MSG msg;
    PeekMessage(&msg, 0, 0, 0, PM_REMOVE);  // this frame's idle turn
    platform.key(VK_ESCAPE);
    uint32_t before = platform.now();
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_KEYDOWN + 0u);
    EXPECT_EQ(msg.hwnd, w);
    EXPECT_LE(platform.now() - before, 1u);  // no wait for the frame boundary
}

}  // namespace
