// Where windows are: showing and hiding, moving, sizing and z-order, the frame around a
// client area, coordinate conversion and hit-testing.
#include <algorithm>

#include "desktop_windows.h"
#include "focus.h"
#include "painting.h"
#include "window.h"
#include "display/screen.h"
#include "kernel/paths.h"

namespace glim::user {

namespace {

// Includes one pixel shared with the frame, hence the minus one below: a thin frame of 1 and a
// caption of 19 put the client area 20 down.
constexpr int kCaptionHeight = 20;
constexpr int kFrameWidth = 4;

// The frame and caption around the client area, as insets. Child windows have none: the
// controls draw their own borders and scroll bars inside their client area.
Rect frame_insets(DWORD style) {
    if (style & WS_CHILD) return {};
    // The order of the tests matters. A sizing frame wins over the rest, and the caption is tested
    // before WS_DLGFRAME because its bits include that one; otherwise a captioned window would get
    // the thick frame.
    int frame = 0;
    if (style & WS_THICKFRAME) frame = kFrameWidth;
    else if ((style & WS_CAPTION) == WS_CAPTION) frame = 1;
    else if (style & WS_DLGFRAME) frame = kFrameWidth;
    else if (style & WS_BORDER) frame = 1;
    int caption = (style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight - 1 : 0;
    // Four distances from the edges, not a rectangle: a sizing frame with a caption gives 4, 23,
    // 4, 4.
    return {frame, frame + caption, frame, frame};
}

}  // namespace

// Calls itself through client_rect_on_screen, one parent at a time. A child at 10, 10 in a
// thin-framed, captioned window at 100, 100 lies at 111, 130, since that client area starts at
// 101, 120.
Rect window_rect_on_screen(const Window& window) {
    Rect r = window.rect;
    if (window.is_child()) {
        if (Window* parent = find_window(window.parent)) {
            Rect client = client_rect_on_screen(*parent);
            r = r.offset(client.left, client.top);
        }
    }
    return r;
}

Rect client_area_in_window(const Window& window) {
    Rect insets = frame_insets(window.style);
    Rect r{insets.left, insets.top, window.rect.width() - insets.right,
           window.rect.height() - insets.bottom};
    // A window smaller than its frame gets an empty client area rather than an inverted one: width
    // 5 with insets of 4 would put right at 1, so it is moved to 4.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

Rect client_rect_on_screen(const Window& window) {
    Rect outer = window_rect_on_screen(window);
    return client_area_in_window(window).offset(outer.left, outer.top);
}

namespace {

// Puts a window in its list; `after` as SetWindowPos takes it.
void reorder(Window& window, HWND after) {
    std::vector<HWND>& list = sibling_list(window);
    // The window leaves the list first, so the searches below do not meet it. Naming a window as
    // its own `after` therefore finds nothing and puts it at the top of its band.
    list.erase(std::remove(list.begin(), list.end(), window.handle), list.end());
    bool top_level = !window.is_child();
    // Must come before the band positions are worked out, as both lambdas read the new value.
    if (top_level && after == HWND_TOPMOST) window.topmost = true;
    if (top_level && after == HWND_NOTOPMOST) window.topmost = false;
    // In a list T1, T2, A, B with T1 and T2 topmost, the ordinary band starts at A. Children have
    // no bands, so theirs starts at the front.
    auto band_start = [&]() {
        if (!top_level || window.topmost) return list.begin();
        return std::find_if(list.begin(), list.end(), [](HWND h) {
            Window* other = find_window(h);
            return !other || !other->topmost;
        });
    };
    // In the same list the topmost band ends just before A, so a topmost window sent to the bottom
    // still stays above the ordinary ones.
    auto band_end = [&]() {
        if (!top_level || !window.topmost) return list.end();
        return std::find_if(list.begin(), list.end(), [](HWND h) {
            Window* other = find_window(h);
            return !other || !other->topmost;
        });
    };
    if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        list.insert(band_start(), window.handle);
    } else if (after == HWND_BOTTOM) {
        list.insert(band_end(), window.handle);
    } else {
        // The window goes directly below `after`; if that is not a sibling, it goes to the top of
        // its band.
        auto it = std::find(list.begin(), list.end(), after);
        if (it == list.end()) list.insert(band_start(), window.handle);
        else list.insert(std::next(it), window.handle);
    }
}

void show_flagged(Window& window, bool activate) {
    HWND handle = window.handle;
    // Sent while the window is still hidden. The handler may destroy it, hence the second lookup.
    SendMessage(handle, WM_SHOWWINDOW, TRUE, 0);
    Window* w = find_window(handle);
    if (!w) return;
    w->style |= WS_VISIBLE;
    layout_changed();
    // A child shown inside a hidden parent only gets its flag; there is nothing to paint yet.
    if (is_really_visible(*w)) invalidate_tree(handle);
    if (activate && !w->is_child()) SetActiveWindow(handle);
}

void hide_flagged(Window& window) {
    HWND handle = window.handle;
    // Visibility and area are taken before the message and the flag change, since afterwards the
    // window no longer counts as visible.
    bool was_visible = is_really_visible(window);
    Rect area = window_rect_on_screen(window);
    SendMessage(handle, WM_SHOWWINDOW, FALSE, 0);
    Window* w = find_window(handle);
    if (!w) return;
    w->style &= ~WS_VISIBLE;
    layout_changed();
    // Only a window that was really on the screen uncovers anything; the flag is already off when
    // the others are told to paint.
    if (was_visible) expose_area(area, handle);
    forget_focus_of(handle, /*destroying=*/false);
}

}  // namespace

}  // namespace glim::user

using namespace glim::user;

BOOL ShowWindow(HWND handle, int command) {
    Window* w = window_of(handle, "ShowWindow");
    if (!w) return FALSE;
    // The result tells the window's own flag before the call, even if a hidden parent kept it off
    // the screen.
    BOOL was_visible = w->visible_flag() ? TRUE : FALSE;
    if (command == SW_HIDE) {
        if (was_visible) hide_flagged(*w);
        return was_visible;
    }
    if (command == SW_SHOWMAXIMIZED && !w->is_child()) {
        // Sized to the whole screen before it is shown, so that it first appears at its final
        // size. The move sends messages, after which the window may be gone.
        MoveWindow(handle, 0, 0, glim::display::screen().width(),
                   glim::display::screen().height(), TRUE);
        if (!(w = find_window(handle))) return was_visible;
    }
    bool activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                    command != SW_SHOWMINIMIZED && command != SW_MINIMIZE;
    if (!was_visible) show_flagged(*w, activate);
    else if (activate && !w->is_child()) SetActiveWindow(handle);
    return was_visible;
}

// Works in a fixed order: new rectangle, z-order, repainting, WM_MOVE and WM_SIZE, then showing,
// hiding or activating. The rectangle is stored before any message goes out, so handlers already
// see the new place.
BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height,
                  UINT flags) {
    Window* w = window_of(handle, "SetWindowPos");
    if (!w || handle == desktop_window()) return FALSE;
    bool visible = is_really_visible(*w);
    Rect old_area = window_rect_on_screen(*w);
    Rect old_rect = w->rect;
    Rect r = w->rect;
    // Moving shifts the rectangle and keeps its size; sizing then keeps the top left corner.
    // Negative sizes become 0.
    if (!(flags & SWP_NOMOVE)) r = r.offset(x - r.left, y - r.top);
    if (!(flags & SWP_NOSIZE)) {
        r.right = r.left + std::max(width, 0);
        r.bottom = r.top + std::max(height, 0);
    }
    bool moved = r.left != old_rect.left || r.top != old_rect.top;
    bool sized = r.width() != old_rect.width() || r.height() != old_rect.height();
    w->rect = r;
    bool restacked = false;
    std::vector<HWND> order_before;
    if (!(flags & SWP_NOZORDER)) {
        // The old order is copied to tell whether the call really changed anything and, if so,
        // which siblings were passed.
        order_before = sibling_list(*w);
        reorder(*w, insertAfter);
        restacked = order_before != sibling_list(*w);
    }
    if (moved || sized || restacked) layout_changed();
    if (visible && (moved || sized)) {
        // The old area is exposed even with SWP_NOREDRAW, which only holds back the painting of
        // this window and its descendants.
        expose_area(old_area, handle);
        if (!(flags & SWP_NOREDRAW)) invalidate_tree(handle);
    } else if (visible && restacked && !(flags & SWP_NOREDRAW)) {
        // A pure change of order takes this cheaper path, which spares the parts that stay
        // visible.
        repaint_restacked(handle, order_before);
    }
    if (moved) SendMessage(handle, WM_MOVE, 0, MAKELPARAM(r.left, r.top));
    // The WM_MOVE handler may have destroyed the window, so it is looked up before its client size
    // is taken.
    if (sized && (w = find_window(handle))) {
        Rect client = client_area_in_window(*w);
        SendMessage(handle, WM_SIZE, 0, MAKELPARAM(client.width(), client.height()));
    }
    // The change itself was made, so the call succeeds even when a handler then ended the window.
    if (!(w = find_window(handle))) return TRUE;
    // Showing wins if both the show and the hide flag are given.
    if (flags & SWP_SHOWWINDOW) {
        if (!w->visible_flag()) show_flagged(*w, !(flags & SWP_NOACTIVATE));
    } else if (flags & SWP_HIDEWINDOW) {
        if (w->visible_flag()) hide_flagged(*w);
    } else if (!(flags & SWP_NOACTIVATE) && !w->is_child() && is_really_visible(*w)) {
        SetActiveWindow(handle);
    }
    return TRUE;
}

// The 0 for insertAfter has no effect, because SWP_NOZORDER skips restacking.
BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(handle, 0, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

void GetWindowRect(HWND handle, RECT* rect) {
    if (!rect) return;
    Window* w = window_of(handle, "GetWindowRect");
    *rect = w ? window_rect_on_screen(*w).to_api() : RECT{0, 0, 0, 0};
}

// The origin of the result is 0, 0, so right and bottom are the client width and height. A bad
// handle gives all zeros.
void GetClientRect(HWND handle, RECT* rect) {
    if (!rect) return;
    Window* w = window_of(handle, "GetClientRect");
    Rect client = w ? client_area_in_window(*w) : Rect{};
    *rect = Rect{0, 0, client.width(), client.height()}.to_api();
}

void ClientToScreen(HWND handle, POINT* point) {
    Window* w = window_of(handle, "ClientToScreen");
    if (!w || !point) return;
    Rect client = client_rect_on_screen(*w);
    point->x = static_cast<int16_t>(point->x + client.left);
    point->y = static_cast<int16_t>(point->y + client.top);
}

// Undoes ClientToScreen: with a client area starting at 101, 120, the screen point 111, 130
// becomes 10, 10.
void ScreenToClient(HWND handle, POINT* point) {
    Window* w = window_of(handle, "ScreenToClient");
    if (!w || !point) return;
    Rect client = client_rect_on_screen(*w);
    point->x = static_cast<int16_t>(point->x - client.left);
    point->y = static_cast<int16_t>(point->y - client.top);
}

namespace glim::user {

namespace {
// A group box only frames the controls inside it; the mouse goes through it to them, as
// Windows' group boxes answer HTTRANSPARENT.
bool is_group_box(const Window& w) {
    // The low four bits of a button's style hold its kind as a number, so they are masked and
    // compared as a whole, not tested bit by bit.
    return w.window_class && glim::kernel::same_name(w.window_class->name, "BUTTON") &&
           (w.style & 0x0F) == BS_GROUPBOX;
}
}  // namespace

Rect visible_top_level_bounds() {
    Rect bounds;
    for (HWND h : top_level_windows()) {
        Window* w = find_window(h);
        // The window's own flag is enough here, since top-level windows have no parent that could
        // hide them.
        if (!w || !w->visible_flag()) continue;
        Rect r = window_rect_on_screen(*w);
        bounds = bounds.empty() ? r : bounds.unite(r);
    }
    return bounds;
}

HWND window_at(int x, int y, bool skip_disabled) {
    // The deepest visible window under the point; disabled children leave it to their parent.
    for (HWND h : top_level_windows()) {
        Window* w = find_window(h);
        if (!w || !w->visible_flag() || !shown_part(*w).contains(x, y)) continue;
        HWND found = h;
        bool descended = true;
        while (descended) {
            descended = false;
            Window* current = find_window(found);
            if (!current || !client_rect_on_screen(*current).contains(x, y)) break;
            for (HWND child : current->children) {
                Window* c = find_window(child);
                if (!c || !c->visible_flag() || (skip_disabled && !c->enabled_flag()) || is_group_box(*c)) continue;
                if (window_rect_on_screen(*c).contains(x, y)) {
                    found = child;
                    descended = true;
                    break;
                }
            }
        }
        return found;
    }
    return desktop_window();
}

}  // namespace glim::user

HWND WindowFromPoint(POINT point) { return window_at(point.x, point.y, true); }

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN: return glim::display::screen().width();
    case SM_CYSCREEN: return glim::display::screen().height();
    case SM_CXVSCROLL: case SM_CYHSCROLL: return 17;
    // Agrees with kCaptionHeight, as the dialog frame's 4 does with kFrameWidth; change them
    // together, or programs that compute window sizes from these values will be off.
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 4;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    // An index not listed gives 0, without a report.
    default: return 0;
    }
}
