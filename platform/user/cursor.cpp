#include "cursor.h"

#include "input.h"
#include "window.h"

namespace glim::user {

namespace {

struct CursorState {
    HCURSOR cursor = 0;
    bool cursor_set = false;  // the cursor stays the arrow until a program sets one
    int show_count = 0;       // ShowCursor's counter: shown while >= 0
    HCURSOR arrow = 0;
    // Where WM_SETCURSOR last went, so a still pointer is asked again only after a change.
    HWND asked_window = 0;
    int16_t asked_hit = HTNOWHERE;
};

CursorState& state() {
    static CursorState s;
    return s;
}

struct CursorObject : core::Object {};

struct PointerTarget {
    HWND window = 0;
    int16_t hit = HTNOWHERE;
};

// The window under the pointer and the part of it there. A disabled window (the owner of a
// modal dialog) is told HTERROR.
PointerTarget target_under_pointer() {
    POINT at = cursor_position();
    HWND under = window_at(at.x, at.y, true);
    Window* w = find_window(under);
    if (!w) return {};
    PointerTarget target{under, HTCLIENT};
    if (!is_really_enabled(*w)) {
        target.hit = HTERROR;
    } else if (under != desktop_window() && !client_rect_on_screen(*w).contains(at.x, at.y)) {
        bool over_caption = (w->style & WS_CAPTION) == WS_CAPTION && at.y < client_rect_on_screen(*w).top;
        target.hit = over_caption ? HTCAPTION : HTBORDER;
    }
    return target;
}

void ask(const PointerTarget& target, UINT mouse_message) {
    CursorState& s = state();
    s.asked_window = target.window;
    s.asked_hit = target.hit;
    // The window holding the capture sets the cursor itself.
    if (!target.window || GetCapture()) return;
    SendMessage(target.window, WM_SETCURSOR, target.window,
                MAKELPARAM(static_cast<uint16_t>(target.hit), mouse_message));
}

// The desktop has no class of its own; its cursor is the arrow, as on Windows.
HCURSOR class_cursor_of(HWND window) {
    if (window == desktop_window()) return LoadCursor(0, IDC_ARROW);
    Window* w = find_window(window);
    return w && w->window_class ? w->window_class->cursor : 0;
}

}  // namespace

HCURSOR current_cursor() {
    CursorState& s = state();
    return s.cursor_set ? s.cursor : LoadCursor(0, IDC_ARROW);
}

bool cursor_shown() { return state().show_count >= 0 && current_cursor() != 0; }

void pointer_moved(UINT mouse_message) { ask(target_under_pointer(), mouse_message); }

void refresh_cursor_shape() {
    CursorState& s = state();
    PointerTarget target = target_under_pointer();
    if (target.window == s.asked_window && target.hit == s.asked_hit && find_window(s.asked_window))
        return;
    ask(target, WM_MOUSEMOVE);
}

LRESULT default_set_cursor(HWND window, WPARAM wParam, LPARAM lParam) {
    // A parent may choose for its children first.
    if (Window* w = find_window(window); w && w->is_child() && find_window(w->parent)) {
        if (SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    }
    if (static_cast<int16_t>(LOWORD(lParam)) == HTCLIENT) {
        // A class without a cursor leaves the shape to the program.
        HCURSOR shape = class_cursor_of(static_cast<HWND>(wParam));
        if (!shape) return FALSE;
        SetCursor(shape);
        return TRUE;
    }
    // Frames, captions and disabled windows show the arrow.
    SetCursor(LoadCursor(0, IDC_ARROW));
    return TRUE;
}

void reset_cursor_for_test() {
    HCURSOR arrow = state().arrow;
    state() = CursorState{};
    state().arrow = arrow;
}

}  // namespace glim::user

using namespace glim::user;

HCURSOR SetCursor(HCURSOR cursor) {
    CursorState& s = state();
    HCURSOR former = current_cursor();
    s.cursor = cursor;
    s.cursor_set = true;
    return former;
}

HCURSOR GetCursor() { return current_cursor(); }

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    // Only the system's arrow exists: the programs load no cursors of their own.
    if (instance != 0 || name != IDC_ARROW) return 0;
    CursorState& s = state();
    if (!glim::core::handles().find(s.arrow, glim::core::Kind::Cursor)) {
        s.arrow = glim::core::handles().add(glim::core::Kind::Cursor,
                                            std::make_unique<CursorObject>(), "arrow");
        glim::core::handles().set_permanent(s.arrow);
    }
    return s.arrow;
}

int ShowCursor(BOOL show) {
    CursorState& s = state();
    s.show_count += show ? 1 : -1;
    return s.show_count;
}
