// The SDL backend's side of the lock of a protected show on X11 (lock.h): the grab asked
// for, the window kept, and what X says about the windows read for the lock and the covers.
#include <SDL.h>

#include "core/clock.h"
#include "guard.h"
#include "sdl_backend_class.h"

namespace glim::display {

namespace {

// The window an event of the structure family is about (its `event` is where it was heard).
Window subject_of(const XEvent& event) {
    switch (event.type) {
    case MapNotify: return event.xmap.window;
    case UnmapNotify: return event.xunmap.window;
    case ConfigureNotify: return event.xconfigure.window;
    case CirculateNotify: return event.xcirculate.window;
    case DestroyNotify: return event.xdestroywindow.window;
    default: return event.xany.window;
    }
}

}  // namespace

// On X11 the lock holds the input on the server (see lock.h). Elsewhere SDL holds
// the grab whenever the window has the input focus. A window we were given belongs to a
// program that guards the input itself.
bool SdlBackend::window_lost() const { return x11_window_gone(); }

bool SdlBackend::grab_input(bool grabbed) {
    if (!window_ || given_) return false;
    if (x_display_) {
        if (grabbed && !lock_.active()) {
            // SDL would take the pointer for itself while a button is down, and let
            // every grab go once it is up.
            SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
            lock_.begin(x_display_, x_window_, core::clock().now_ms());
            // A protected show survives the loss of its window: it puts up another.
            watch_x11_window(x_window_, true);
        } else if (!grabbed && lock_.active()) {
            covers_.stop();  // out of the lock's parent before it goes
            lock_.end();
            watch_x11_window(x_window_);
        }
        return true;
    }
    SDL_SetWindowKeyboardGrab(window_, grabbed ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowMouseGrab(window_, grabbed ? SDL_TRUE : SDL_FALSE);
    return SDL_GetWindowKeyboardGrab(window_) == (grabbed ? SDL_TRUE : SDL_FALSE);
}

bool SdlBackend::keyboard_held_elsewhere() const { return lock_.keyboard_elsewhere(); }

void SdlBackend::keep_window() {
    if (!lock_.active()) return;
    if (take_x11_window_lost()) replace_lost_window();
    lock_.keep(core::clock().now_ms(), [this](Window parent) { covers_.follow_parent(parent); });
}

void SdlBackend::take_x11(const XEvent& event, std::vector<InputEvent>& out) {
    if (given_) return;
    covers_.take(event, out);
    Window subject = subject_of(event);
    bool ours = subject == x_window_ || covers_.owns(subject);
    if (lock_.take(event, ours)) {
        covers_.raise();  // the cover of the whole root right below the show
        XRaiseWindow(x_display_, x_window_);
    }
}

}  // namespace glim::display
