// A system-modal window keeps every other program from input. Here that is the backend's
// grab of the keyboard and the pointer; on a display without grabs it changes nothing, and
// the program must not depend on it for its safety.
#include "system_modal.h"

#include "display/backend.h"
#include "window.h"

namespace glim::user {

namespace {
HWND system_modal = 0;
}  // namespace

void forget_system_modal(HWND window) {
    if (!system_modal || window != system_modal) return;
    system_modal = 0;
    display::backend().grab_input(false);
}

}  // namespace glim::user

using namespace glim::user;

HWND SetSysModalWindow(HWND window) {
    HWND former = system_modal;
    if (window && !window_of(window, "SetSysModalWindow")) return former;
    system_modal = window;
    glim::display::backend().grab_input(window != 0);
    return former;
}

HWND GetSysModalWindow() { return system_modal; }
