/*
 * Keeps the running timers in one list and turns those that have come due into WM_TIMER messages.
 * SetTimer adds or restarts an entry, next_timer_message reports a due one, and
 * run_timer_procedure later finds the entry again by window and identifier to call its procedure.
 * Due times are 32-bit millisecond counts compared by signed difference, so their order holds when
 * the clock wraps.
 */
#include "timers.h"

#include <algorithm>
#include <vector>

#include "core/clock.h"
#include "input.h"
#include "window.h"

namespace glim::user {

namespace {

struct Timer {
    HWND window;
    UINT id;
    uint32_t period;
    uint32_t due;
    TIMERPROC procedure;
};

struct TimerState {
    std::vector<Timer> timers;
    UINT next_free_id = 1;
};

TimerState& state() {
    static TimerState s;
    return s;
}

// The signed difference copes with a wrapped clock: with due 0xFFFFFFFB and now 5 it is 10, so the
// timer counts as reached.
bool reached(uint32_t now, uint32_t due) { return static_cast<int32_t>(now - due) >= 0; }

// The pointer leads into the vector, so it holds only until a timer is added or removed.
Timer* find_timer(HWND window, UINT id) {
    for (Timer& t : state().timers) {
        if (t.window == window && t.id == id) return &t;
    }
    return nullptr;
}

}  // namespace

bool next_timer_message(HWND window, MSG* msg, bool remove) {
    uint32_t now = core::clock().now_ms();
    // The first due timer in list order wins, not the one longest overdue.
    for (Timer& t : state().timers) {
        if (window != 0 && t.window != window) continue;
        if (!reached(now, t.due)) continue;
        *msg = MSG{t.window, WM_TIMER, static_cast<WPARAM>(t.id), 0, now, cursor_position()};
        // Without `remove` the timer stays due and the next look finds it again. With it, a timer
        // of period 50 due at 900 and taken at 1000 is next due at 1050.
        if (remove) t.due = now + t.period;
        return true;
    }
    return false;
}

std::optional<uint32_t> next_timer_due() {
    std::optional<uint32_t> earliest;
    uint32_t now = core::clock().now_ms();
    for (const Timer& t : state().timers) {
        if (!earliest || static_cast<int32_t>(t.due - *earliest) < 0) earliest = t.due;
    }
    // An overdue timer is reported as due now, so the result does not lie in the past.
    if (earliest && reached(now, *earliest)) earliest = now;
    return earliest;
}

// The timer may have been killed after its message was made; then nothing is called and the result
// is false.
bool run_timer_procedure(const MSG& msg) {
    Timer* t = find_timer(msg.hwnd, msg.wParam);
    if (!t || !t->procedure) return false;
    t->procedure(msg.hwnd, WM_TIMER, msg.wParam, msg.time);
    return true;
}

void kill_window_timers(HWND window) {
    auto& timers = state().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [window](const Timer& t) { return t.window == window; }),
                 timers.end());
}

void reset_timers_for_test() { state() = TimerState{}; }

}  // namespace glim::user

using namespace glim::user;

UINT SetTimer(HWND window, UINT id, UINT milliseconds, TIMERPROC procedure) {
    if (window && !window_of(window, "SetTimer")) return 0;
    // Only the low 16 bits count: 70000 becomes 4464, and 0 is raised to 10.
    uint32_t period = std::max<uint32_t>(kShortestTimerPeriod, milliseconds & 0xFFFF);
    uint32_t now = glim::core::clock().now_ms();
    if (!window) {
        // Timers without a window are told apart by the identifier we hand out.
        if (!procedure) return 0;
        id = state().next_free_id++;
        if (state().next_free_id > 0x7FFF) state().next_free_id = 1;
    }
    if (Timer* existing = find_timer(window, id)) {
        // Setting a running timer again restarts it in place, its new period counted from now.
        existing->period = period;
        existing->due = now + period;
        existing->procedure = procedure;
        return window ? (id ? id : 1) : id;
    }
    state().timers.push_back(Timer{window, id, period, now + period, procedure});
    return window ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND window, UINT id) {
    auto& timers = state().timers;
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](const Timer& t) { return t.window == window && t.id == id; });
    if (it == timers.end()) return FALSE;
    timers.erase(it);
    return TRUE;
}
