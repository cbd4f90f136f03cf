// The window manager's records: classes, windows and the one tree they form. Every window
// lives in the handle table; top-level windows sit in one z-ordered list (topmost band
// first), children in their parent's list (top first). Coordinates inside are plain ints.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api.h"
#include "core/handles.h"

namespace glim::user {

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    int class_extra = 0;
    int window_extra = 0;
    HINSTANCE instance = 0;
    HICON icon = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0;
    int windows = 0;  // live windows of the class; it cannot be unregistered while any exist
};

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    Rect intersect(const Rect& o) const;
    Rect unite(const Rect& o) const;
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    RECT to_api() const;
    static Rect from_api(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
};

struct Window : core::Object {
    HWND handle = 0;
    std::shared_ptr<WindowClass> window_class;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    std::string text;
    HWND parent = 0;  // WS_CHILD windows only
    HWND owner = 0;   // popups and overlapped windows created with a parent
    std::vector<HWND> children;  // z-order, top first
    int16_t id = 0;
    LONG user_data = 0;
    std::vector<uint8_t> extra;
    HINSTANCE instance = 0;
    HMENU menu = 0;
    Rect rect;  // window rectangle in the parent's client coordinates (screen for top-level)
    bool topmost = false;
    bool destroying = false;
    bool created = false;  // WM_CREATE has been handled

    // Update area in client coordinates: a bounding rectangle of everything invalidated.
    bool needs_paint = false;
    bool erase_pending = false;
    Rect update;

    bool is_child() const { return (style & WS_CHILD) != 0; }
    bool visible_flag() const { return (style & WS_VISIBLE) != 0; }
    bool enabled_flag() const { return (style & WS_DISABLED) == 0; }
};

// Looks a window up; a bad handle is reported against `call` and gives nullptr.
Window* window_of(HWND handle, const char* call);
// Like window_of without a report (IsWindow and the like).
Window* find_window(HWND handle);

std::shared_ptr<WindowClass> find_class(const char* name);
void reset_classes_for_test();

// The desktop: a permanent window covering the screen, parent of nothing but the root of
// coordinates.
HWND desktop_window();

// Top-level windows, topmost band first, each band top first.
std::vector<HWND>& top_level_windows();

// The list holding a window (its parent's children or the top-level list).
std::vector<HWND>& sibling_list(Window& window);

// Geometry helpers.
Rect window_rect_on_screen(const Window& window);
Rect client_rect_on_screen(const Window& window);
Rect client_area_in_window(const Window& window);  // client rectangle relative to window rect
// True when the window and every parent carry WS_VISIBLE.
bool is_really_visible(const Window& window);
bool is_really_enabled(const Window& window);
HWND top_level_of(HWND window);
// The bounding box of the visible top-level windows (empty when none is visible).
Rect visible_top_level_bounds();
// Hit-testing: the deepest visible window under a screen point (the desktop when none).
HWND window_at(int x, int y, bool skip_disabled);

// Something that changes what is visible where.
void layout_changed();

// Makes the window and its descendants forget everything queued or pending for them.
void forget_window_state(HWND window);

// Drops every window and class, as after a process exit (tests).
void reset_windows_for_test();

}  // namespace glim::user
