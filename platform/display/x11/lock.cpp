#include "lock.h"

#include <cerrno>
#include <cstdio>

namespace glim::display {

namespace {

constexpr uint32_t kRetryMs = 100;
constexpr uint32_t kPatienceMs = 3000;  // another client's grab may be a passing one (a menu)

bool later_than(uint32_t now, uint32_t then, uint32_t interval) { return now - then >= interval; }

}  // namespace

void InputLock::begin(Display* display, Window window, uint32_t now_ms) {
    display_ = display;
    since_ms_ = last_try_ms_ = now_ms;
    warned_ = false;
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, root, &attributes))
        XSelectInput(display, root, attributes.your_event_mask | SubstructureNotifyMask);
    bool was_mapped = XGetWindowAttributes(display, window, &attributes) && attributes.map_state != IsUnmapped;
    if (was_mapped) {
        XWithdrawWindow(display, window, DefaultScreen(display));
        XSync(display, False);
    }
    prepare(window);
    if (was_mapped) {
        XMapRaised(display, window);
        XSync(display, False);
        mapped();
    }
}

void InputLock::replace_window(Window window) {
    if (!display_) return;
    prepare(window);
}

void InputLock::prepare(Window window) {
    window_ = window;
    viewable_ = keyboard_held_ = pointer_held_ = false;
    XSetWindowAttributes unmanaged{};
    unmanaged.override_redirect = True;
    XChangeWindowAttributes(display_, window, CWOverrideRedirect, &unmanaged);
    // SDL lets every grab of its connection go whenever its window gains or loses the focus
    // or the pointer (the grabs themselves move both): it must hear of neither.
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window, &attributes))
        XSelectInput(display_, window,
                     attributes.your_event_mask & ~(FocusChangeMask | EnterWindowMask | LeaveWindowMask));
}

void InputLock::end() {
    if (!display_) return;
    XUngrabKeyboard(display_, CurrentTime);
    XUngrabPointer(display_, CurrentTime);
    XFlush(display_);
    display_ = nullptr;
    window_ = 0;
}

void InputLock::mapped() {
    if (!display_) return;
    viewable_ = true;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window_, &attributes)) {
        width_ = attributes.width;
        height_ = attributes.height;
    }
    XRaiseWindow(display_, window_);
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    grab();
}

void InputLock::grab() {
    if (!keyboard_held_)
        keyboard_held_ = XGrabKeyboard(display_, window_, False, GrabModeAsync, GrabModeAsync, CurrentTime) ==
                         GrabSuccess;
    // Confined to the show: the pointer reaches no other window, on any monitor. The cursor
    // stays the window's own, which the show hides and the prompt shows.
    if (!pointer_held_)
        pointer_held_ = XGrabPointer(display_, window_, False,
                                     ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                                     GrabModeAsync, window_, None, CurrentTime) == GrabSuccess;
    XFlush(display_);
}

bool InputLock::take(const XEvent& event, bool ours) {
    if (!display_) return false;
    switch (event.type) {
    case UnmapNotify:
        if (event.xunmap.window != window_) return false;
        // Unmapped by another client: the server has let the grabs go with it.
        viewable_ = keyboard_held_ = pointer_held_ = false;
        XMapRaised(display_, window_);
        return false;
    case MapNotify:
        if (event.xmap.window == window_) {
            if (!viewable_) mapped();
            return false;
        }
        return !ours;
    case ConfigureNotify: return !ours && event.xconfigure.event != event.xconfigure.window;
    case CirculateNotify: return !ours && event.xcirculate.place == PlaceOnTop;
    case MotionNotify:
        // The server lifts the confinement when another client merely tries to grab the
        // pointer; the grab, taken again, brings the pointer back.
        if (event.xmotion.window == window_ && (event.xmotion.x < 0 || event.xmotion.y < 0 ||
                                                event.xmotion.x >= width_ || event.xmotion.y >= height_)) {
            pointer_held_ = false;
            grab();
        }
        return false;
    default: return false;
    }
}

void InputLock::keep(uint32_t now_ms) {
    if (!display_ || !viewable_ || (keyboard_held_ && pointer_held_)) {
        if (display_ && keyboard_held_ && pointer_held_) since_ms_ = now_ms;
        return;
    }
    if (later_than(now_ms, last_try_ms_, kRetryMs)) {
        last_try_ms_ = now_ms;
        grab();
    }
    if (keyboard_held_ && pointer_held_) return;
    if (!warned_ && later_than(now_ms, since_ms_, kPatienceMs)) {
        warned_ = true;
        std::fprintf(stderr,
                     "%s: another program holds the %s; it may see what is typed while the show "
                     "runs (trying again)\n",
                     program_invocation_short_name,
                     !keyboard_held_ && !pointer_held_ ? "keyboard and the pointer"
                     : !keyboard_held_                 ? "keyboard"
                                                       : "pointer");
    }
}

}  // namespace glim::display
