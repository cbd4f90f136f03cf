// Window timers on the platform clock. A timer is due once its period has passed; WM_TIMER
// is made for it only when nothing else waits, and taking it starts the next period from
// then, so a late program gets one message, not a backlog.
#pragma once

#include <optional>

#include "api.h"

namespace glim::user {

// Shorter periods are raised to this, as Windows does: a timer due again within a millisecond
// would otherwise keep the queue from ever being empty (each look at it takes that long on
// the virtual clock), and nothing that paces itself by a timer needs it faster.
constexpr uint32_t kShortestTimerPeriod = 10;

bool next_timer_message(HWND window, MSG* msg, bool remove);
// The earliest time a timer comes due, if any runs.
std::optional<uint32_t> next_timer_due();
// Calls the timer's TIMERPROC for a WM_TIMER of a timer that has one.
bool run_timer_procedure(const MSG& msg);
void kill_window_timers(HWND window);
void reset_timers_for_test();

}  // namespace glim::user
