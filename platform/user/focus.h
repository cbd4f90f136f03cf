// Focus, activation and capture: who gets keys and mouse input.
#pragma once

#include "api.h"

namespace glim::user {

// A window going away or being hidden: focus, capture and activation inside it are dropped
// (activation passes to the next top-level window when it is destroyed or hidden).
void forget_focus_of(HWND window, bool destroying = true);
void activate_next_window(HWND leaving);

void reset_focus_for_test();

}  // namespace glim::user
