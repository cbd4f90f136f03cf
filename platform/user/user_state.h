// Starting the window manager afresh, as a new process would find it (tests, start-up).
#pragma once

namespace glim::user {

// Destroys every window (their procedures see WM_DESTROY), then forgets classes, queued
// messages, timers, focus, capture, key state and frame bookkeeping.
void reset_user_for_test();

}  // namespace glim::user
