// Focus, activation, capture and the cursor: who gets keys and mouse input.
#pragma once

#include "api.h"

namespace glim::user {

// A window going away or being hidden: focus, capture and activation inside it are dropped
// (activation passes to the next top-level window when it is destroyed or hidden).
void forget_focus_of(HWND window, bool destroying = true);
void activate_next_window(HWND leaving);

// The program's cursor (0: none, so the backend hides the real one).
HCURSOR current_cursor();
bool cursor_shown();

void reset_focus_for_test();

}  // namespace glim::user
