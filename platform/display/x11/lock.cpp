#include "lock.h"

#include <cerrno>
#include <cstdio>

#include "lock_parent.h"

namespace glim::display {

namespace {

constexpr uint32_t kRetryMs = 100;
constexpr uint32_t kPatienceMs = 3000;  // another client's pointer grab may be a passing one (a menu)

bool later_than(uint32_t now, uint32_t then, uint32_t interval) { return now - then >= interval; }

void add_events(Display* display, Window window, long mask) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes))
        XSelectInput(display, window, attributes.your_event_mask | mask);
}

void drop_events(Display* display, Window window, long mask) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes))
        XSelectInput(display, window, attributes.your_event_mask & ~mask);
}

}  // namespace

void InputLock::begin(Display* display, Window window, uint32_t now_ms) {
    display_ = display;
    since_ms_ = last_try_ms_ = now_ms;
    warned_ = false;
    keyboard_elsewhere_ = false;
    parent_ = take_lock_parent(display);
    // What maps or restacks among the parent's children: in the overlay, only what another
    // program puts there too.
    add_events(display, parent_, SubstructureNotifyMask);
    XWindowAttributes attributes;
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
    viewable_ = keyboard_held_ = pointer_held_ = keyboard_elsewhere_ = false;
    width_ = height_ = 0;  // until it is mapped
    XSetWindowAttributes unmanaged{};
    unmanaged.override_redirect = True;
    XChangeWindowAttributes(display_, window, CWOverrideRedirect, &unmanaged);
    mark_opaque(display_, window);
    // SDL lets every grab of its connection go whenever its window gains or loses the focus
    // or the pointer (the grabs themselves move both): it must hear of neither.
    drop_events(display_, window, FocusChangeMask | EnterWindowMask | LeaveWindowMask);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window, &attributes) && attributes.root != parent_) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display_, window, &root, &parent, &children, &count) && parent != parent_)
            XReparentWindow(display_, window, parent_, attributes.x, attributes.y);
        if (children) XFree(children);
    }
}

void InputLock::end() {
    if (!display_) return;
    XUngrabKeyboard(display_, CurrentTime);
    XUngrabPointer(display_, CurrentTime);
    // The overlay goes with its last client, and takes its children with it.
    Window root = DefaultRootWindow(display_);
    if (parent_ != root) XReparentWindow(display_, window_, root, x_, y_);
    release_lock_parent(display_, parent_);
    XFlush(display_);
    display_ = nullptr;
    window_ = parent_ = 0;
}

void InputLock::mapped() {
    if (!display_) return;
    viewable_ = true;
    XWindowAttributes attributes{};
    if (width_ == 0 && XGetWindowAttributes(display_, window_, &attributes)) {
        x_ = attributes.x;
        y_ = attributes.y;
        width_ = attributes.width;
        height_ = attributes.height;
    }
    XRaiseWindow(display_, window_);
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    grab();
}

void InputLock::grab() {
    if (!keyboard_held_) {
        int result = XGrabKeyboard(display_, window_, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        keyboard_held_ = result == GrabSuccess;
        bool elsewhere = result == AlreadyGrabbed || result == GrabFrozen;
        if (elsewhere && !keyboard_elsewhere_) {
            std::fprintf(stderr,
                         "%s: another program holds the keyboard, so the screen is not locked and what is "
                         "typed goes to that program; the show says so on the screen and locks as soon as "
                         "the keyboard is free\n",
                         program_invocation_short_name);
        }
        keyboard_elsewhere_ = elsewhere;
    }
    // Confined to the show: the pointer reaches no other window, on any monitor. The cursor
    // stays the window's own, which the show hides and the prompt shows.
    if (!pointer_held_)
        pointer_held_ = XGrabPointer(display_, window_, False,
                                     ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                                     GrabModeAsync, window_, None, CurrentTime) == GrabSuccess;
    XFlush(display_);
}

// Where another client moved, resized or reparented it.
void InputLock::put_back() {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, window_, &root, &parent, &children, &count)) return;
    if (children) XFree(children);
    if (parent != parent_) XReparentWindow(display_, window_, parent_, x_, y_);
    XMoveResizeWindow(display_, window_, x_, y_, static_cast<unsigned>(width_), static_cast<unsigned>(height_));
}

bool InputLock::on_top() {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, parent_, &root, &parent, &children, &count)) return true;
    bool top = count > 0 && children[count - 1] == window_;
    if (children) XFree(children);
    return top;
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
    case ReparentNotify:
        if (event.xreparent.window != window_ || event.xreparent.parent == parent_) return false;
        put_back();
        return false;
    case ConfigureNotify: {
        const XConfigureEvent& c = event.xconfigure;
        if (c.window != window_) return !ours && c.event != c.window;
        // Our own: moved, resized or restacked, by another client or by a raise of ours.
        if (width_ == 0 || c.event != c.window) return false;
        if (c.x != x_ || c.y != y_ || c.width != width_ || c.height != height_) put_back();
        return !on_top();
    }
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

void InputLock::keep(uint32_t now_ms, const std::function<void(Window)>& move_others) {
    if (!display_ || !viewable_) return;
    if (!later_than(now_ms, last_try_ms_, kRetryMs)) return;
    last_try_ms_ = now_ms;
    // A compositing manager that has come paints over the overlay; one that has gone leaves
    // the root's children to any window that raises itself.
    Window root = DefaultRootWindow(display_);
    if ((parent_ == root) == !compositing_manager_runs(display_)) {
        Window wanted = take_lock_parent(display_);
        if (wanted != parent_) {
            Window old = parent_;
            drop_events(display_, old, SubstructureNotifyMask);
            parent_ = wanted;
            add_events(display_, parent_, SubstructureNotifyMask);
            put_back();
            move_others(parent_);
            release_lock_parent(display_, old);
        } else {
            release_lock_parent(display_, wanted);
        }
    }
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    if (focus != window_) XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    if (keyboard_held_ && pointer_held_) {
        since_ms_ = now_ms;
        return;
    }
    grab();
    if (keyboard_held_ && pointer_held_) return;
    if (!warned_ && !pointer_held_ && later_than(now_ms, since_ms_, kPatienceMs)) {
        warned_ = true;
        std::fprintf(stderr, "%s: another program holds the pointer; it may see where it moves and clicks (trying again)\n",
                     program_invocation_short_name);
    }
}

}  // namespace glim::display
