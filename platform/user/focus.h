// Focus, activation and capture: who gets keys and mouse input.
#pragma once

#include "api.h"

namespace glim::user {

// A window going away or being hidden: focus, capture and activation inside it are dropped
// (activation passes on when it is destroyed or hidden).
void forget_focus_of(HWND window, bool destroying = true);
// The active top-level window `leaving`, owned by `owner` (0 for none), gives up activation:
// to the owner's most recently active popup that is still open when the owner is disabled
// behind a modal dialog, else to the owner, else to the first top-level window in z-order
// that is visible and enabled. No disabled or hidden window is chosen; with none left,
// nothing is active.
void activate_next_window(HWND leaving, HWND owner);
// Another program took the activation: the active window loses it (a dialog remembers its
// focused control) and the focus goes; nothing is active until a window is activated again.
void give_up_activation();

void reset_focus_for_test();

}  // namespace glim::user
