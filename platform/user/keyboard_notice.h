// While the program holds the input for itself (a system-modal window: the protected show)
// but another program holds the keyboard, what is typed goes there and the screen is not
// locked. A notice of the platform's own, above every window of the program, says so until
// the keyboard is the program's again.
#pragma once

namespace glim::user {

// Shows or takes away the notice as the backend tells; called whenever input is pumped.
void keep_keyboard_notice();

}  // namespace glim::user
