// The one thread's message queue. Posted messages and raw input wait in arrival order; WM_QUIT,
// WM_PAINT and WM_TIMER are made when asked for and nothing else matches, in that order.
#pragma once

#include "api.h"
#include "input.h"

namespace glim::user {

// Posts a message stamped with the current time and the given cursor position.
void post_stamped(HWND window, UINT message, WPARAM wParam, LPARAM lParam, POINT cursor);
// Input waits raw in the same order; its window and kind are settled when it is taken.
void queue_input(const RawInput& input);
// Posted messages for `window` are dropped (it is being destroyed).
void remove_queued_messages(HWND window);
// Whether anything, paint and timers included, is waiting.
bool queue_has_message();

void reset_queue_for_test();

}  // namespace glim::user
