#include "pacing.h"

#include <optional>
#include <vector>

#include "core/clock.h"
#include "core/handles.h"
#include "display/backend.h"
#include "display/platform_start.h"
#include "display/screen.h"
#include "cursor.h"
#include "desktop_windows.h"
#include "input.h"
#include "keyboard_notice.h"
#include "message_queue.h"
#include "screen_cover.h"
#include "timers.h"
#include "window.h"

namespace glim::user {

namespace {

struct PacingState {
    uint64_t turn_frame = UINT64_MAX;  // the frame whose idle turn has been taken
    bool turn_by_peek = false;          // taken by an empty PeekMessage, not yet by a modal loop
    uint64_t presented_frame = UINT64_MAX;
    // -1 equals neither 0 nor 1, so the first presentation tells the backend the cursor state.
    int cursor_shown = -1;
};

PacingState& state() {
    static PacingState s;
    return s;
}

void present_if_due(uint32_t now) {
    PacingState& s = state();
    uint64_t frame = frame_of(now);
    if (frame == s.presented_frame) return;
    s.presented_frame = frame;
    display::Backend& backend = display::backend();
    refresh_cursor_shape();
    int shown = cursor_shown() ? 1 : 0;
    if (shown != s.cursor_shown) {
        s.cursor_shown = shown;
        backend.show_cursor(shown != 0);
    }
    display::Screen& screen = display::screen();
    follow_windows_on(backend, !screen.damage().empty());
    if (screen.damage().empty()) return;
    backend.cover_other_monitors(screen_cover_colour());
    backend.present(screen, screen.damage());
    screen.clear_damage();
}

// The signed difference survives clock wraparound: 0xFFFFFFF0 is before 0x10, as the difference is
// -32.
bool before(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

}  // namespace

// Widened first, since the product by 60 would overflow 32 bits after about 20 hours.
uint64_t frame_of(uint32_t time_ms) { return static_cast<uint64_t>(time_ms) * kFramesPerSecond / 1000; }

uint32_t next_frame_boundary(uint32_t time_ms) {
    uint64_t next = frame_of(time_ms) + 1;
    // Rounds up so the result lies inside the next frame: from time 0 it gives 1059 / 60 = 17, and
    // frame_of(17) is 1, while frame_of(16) is still 0.
    return static_cast<uint32_t>((next * 1000 + kFramesPerSecond - 1) / kFramesPerSecond);
}

void pump_platform(bool one_tick) {
    core::Clock& clock = core::clock();
    if (one_tick && clock.is_virtual()) core::tick_virtual(1);
    display::check_termination();
    std::vector<display::InputEvent> events;
    display::backend().poll(events);
    for (const display::InputEvent& event : events) deliver_input(event);
    keep_keyboard_notice();
    present_if_due(clock.now_ms());
}

bool take_idle_turn(bool from_peek) {
    PacingState& s = state();
    core::Clock& clock = core::clock();
    uint32_t now = clock.now_ms();
    if (frame_of(now) != s.turn_frame) {
        s.turn_frame = frame_of(now);
        s.turn_by_peek = from_peek;
        return false;
    }
    // A modal loop that found its PeekMessage empty and then idles shares that turn.
    if (!from_peek && s.turn_by_peek) {
        s.turn_by_peek = false;
        return false;
    }
    uint32_t boundary = next_frame_boundary(now);
    while (before(clock.now_ms(), boundary)) {
        uint32_t deadline = boundary;
        if (auto due = next_timer_due(); due && before(*due, deadline)) deadline = *due;
        display::backend().wait_until(deadline);
        pump_platform(false);
        // A wake-up without a message goes round again until the boundary.
        if (queue_has_message()) return true;
    }
    // The turn is charged to the frame the wait ended in, so another empty poll in that frame
    // waits too.
    s.turn_frame = frame_of(clock.now_ms());
    s.turn_by_peek = from_peek;
    return queue_has_message();
}

bool idle_turn() { return take_idle_turn(false); }

void wait_for_input(std::optional<uint32_t> deadline) {
    uint32_t now = core::clock().now_ms();
    uint32_t until = next_frame_boundary(now);
    if (deadline && before(*deadline, until)) until = *deadline;
    // A deadline already passed means no wait at all.
    if (before(now, until)) display::backend().wait_until(until);
}

void sleep_until_due() {
    uint32_t now = core::clock().now_ms();
    uint32_t until = now + kLongestSleepMs;
    if (auto due = next_timer_due(); due && before(*due, until)) until = *due;
    if (!display::screen().damage().empty()) {
        uint32_t boundary = next_frame_boundary(now);
        if (before(boundary, until)) until = boundary;
    }
    if (before(now, until)) display::backend().wait_until(until);
}

void reset_pacing() { state() = PacingState{}; }

}  // namespace glim::user
