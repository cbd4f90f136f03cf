// Window timers on the platform clock. A timer is due once its period has passed; WM_TIMER
// is made for it only when nothing else waits, and taking it starts the next period from
// then, so a late program gets one message, not a backlog.
#pragma once

#include <optional>

#include "api.h"

namespace glim::user {

bool next_timer_message(HWND window, MSG* msg, bool remove);
// The earliest time a timer comes due, if any runs.
std::optional<uint32_t> next_timer_due();
// Calls the timer's TIMERPROC for a WM_TIMER of a timer that has one.
bool run_timer_procedure(const MSG& msg);
void kill_window_timers(HWND window);
void reset_timers_for_test();

}  // namespace glim::user
