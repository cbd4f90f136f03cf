#include "focus.h"

#include <algorithm>
#include <vector>

#include "window.h"
#include "window_frame.h"

namespace glim::user {

namespace {

struct FocusState {
    HWND focus = 0;
    HWND active = 0;
    HWND capture = 0;
    std::vector<HWND> activated;  // top-level windows, the most recently active first
};

FocusState& state() {
    static FocusState s;
    return s;
}

// A window counts as inside itself. The walk climbs only through child windows, so a popup is not
// inside its owner.
bool is_inside(HWND window, HWND ancestor) {
    for (Window* w = find_window(window); w; w = w->is_child() ? find_window(w->parent) : nullptr) {
        if (w->handle == ancestor) return true;
    }
    return false;
}

bool is_owned_by(const Window& window, HWND owner) {
    for (Window* w = find_window(window.owner); w; w = find_window(w->owner)) {
        if (w->handle == owner) return true;
    }
    return false;
}

bool can_take_activation(HWND candidate, HWND leaving) {
    Window* w = find_window(candidate);
    return w && candidate != leaving && !w->destroying && !w->is_child() && w->visible_flag() &&
           w->enabled_flag() && !is_owned_by(*w, leaving);
}

// A modal dialog disables its owner but not the owner's other popups: the one used last is
// where the user was before the leaving window came up.
HWND last_active_popup(HWND owner, HWND leaving) {
    for (HWND h : state().activated) {
        Window* w = find_window(h);
        if (w && is_owned_by(*w, owner) && can_take_activation(h, leaving)) return h;
    }
    return 0;
}

HWND successor_of(HWND leaving, HWND owner) {
    Window* o = find_window(owner);
    if (o && !o->destroying) {
        if (!o->enabled_flag()) {
            if (HWND popup = last_active_popup(owner, leaving)) return popup;
        } else if (can_take_activation(owner, leaving)) {
            return owner;
        }
    }
    for (HWND h : top_level_windows()) {
        if (can_take_activation(h, leaving)) return h;
    }
    return 0;
}

}  // namespace

void forget_focus_of(HWND window, bool destroying) {
    FocusState& s = state();
    if (destroying) std::erase(s.activated, window);
    if (s.capture && is_inside(s.capture, window)) s.capture = 0;
    if (s.focus && is_inside(s.focus, window)) {
        HWND former = s.focus;
        s.focus = 0;
        if (!destroying) SendMessage(former, WM_KILLFOCUS, 0, 0);
    }
    if (s.active == window) {
        if (destroying) {
            s.active = 0;  // the caller activates the next one once the window is gone
        } else if (Window* w = find_window(window)) {
            activate_next_window(window, w->owner);
        }
    }
}

void activate_next_window(HWND leaving, HWND owner) {
    if (HWND next = successor_of(leaving, owner)) {
        SetActiveWindow(next);
        return;
    }
    FocusState& s = state();
    if (s.active == leaving) {
        s.active = 0;
        frame_changed(leaving);
        if (find_window(leaving)) SendMessage(leaving, WM_ACTIVATE, WA_INACTIVE, 0);
    }
}

void give_up_activation() {
    FocusState& s = state();
    HWND leaving = s.active;
    if (!leaving) return;
    s.active = 0;
    frame_changed(leaving);
    SendMessage(leaving, WM_ACTIVATE, WA_INACTIVE, 0);
    if (s.focus) {
        HWND lost = s.focus;
        s.focus = 0;
        if (find_window(lost)) SendMessage(lost, WM_KILLFOCUS, 0, 0);
    }
}

void reset_focus_for_test() { state() = FocusState{}; }

}  // namespace glim::user

using namespace glim::user;

HWND GetFocus() { return state().focus; }

HWND SetFocus(HWND window) {
    FocusState& s = state();
    HWND former = s.focus;
    if (window && !window_of(window, "SetFocus")) return 0;
    if (window == former) return former;
    if (window) {
        HWND top = top_level_of(window);
        if (top != s.active) SetActiveWindow(top);
        if (s.focus == window) return former;  // activation already gave it the focus
        // Activation may have cleared or moved the focus. If it was in another top-level window,
        // SetActiveWindow has already sent that window WM_KILLFOCUS and former is now 0, so the
        // message is not sent twice.
        former = s.focus;
    }
    s.focus = window;
    if (former && find_window(former)) SendMessage(former, WM_KILLFOCUS, window, 0);
    // The WM_KILLFOCUS handler may have set the focus elsewhere or destroyed this window;
    // WM_SETFOCUS is then skipped.
    if (s.focus == window && window && find_window(window))
        SendMessage(window, WM_SETFOCUS, former, 0);
    return former;
}

HWND GetActiveWindow() { return state().active; }

HWND SetActiveWindow(HWND window) {
    FocusState& s = state();
    HWND former = s.active;
    Window* w = window_of(window, "SetActiveWindow");
    if (!w) return 0;
    window = top_level_of(window);
    if (window == former) return former;
    s.active = window;
    std::erase(s.activated, window);
    s.activated.insert(s.activated.begin(), window);
    if (former) frame_changed(former);
    frame_changed(window);
    // The active window comes to the top of its band.
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (former && find_window(former))
        SendMessage(former, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(window, 0));
    if (s.focus && top_level_of(s.focus) != window) {
        HWND lost = s.focus;
        s.focus = 0;
        if (find_window(lost)) SendMessage(lost, WM_KILLFOCUS, 0, 0);
    }
    if (s.active == window && find_window(window))
        SendMessage(window, WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(former, 0));
    return former;
}

BOOL EnableWindow(HWND window, BOOL enable) {
    Window* w = window_of(window, "EnableWindow");
    if (!w) return FALSE;
    BOOL was_disabled = w->enabled_flag() ? FALSE : TRUE;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        FocusState& s = state();
        if (s.capture && is_inside(s.capture, window)) s.capture = 0;
        if (s.focus && is_inside(s.focus, window)) SetFocus(0);
    }
    // Sends WM_ENABLE on a real change only: enabling a disabled window compares 1 with 1 and
    // sends, disabling it again compares 1 with 0 and does not.
    if ((was_disabled != 0) == (enable != 0)) SendMessage(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return was_disabled;
}

HWND SetCapture(HWND window) {
    HWND former = state().capture;
    if (window && !window_of(window, "SetCapture")) return former;
    state().capture = window;
    return former;
}

void ReleaseCapture() { state().capture = 0; }

HWND GetCapture() { return state().capture; }
