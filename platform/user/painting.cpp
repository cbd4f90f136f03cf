#include "painting.h"

#include <algorithm>

#include "core/clock.h"
#include "input.h"
#include "window.h"
#include "window_frame.h"

namespace glim::user {

namespace {

void invalidate(Window& w, const Rect& client_area, bool erase) {
    Rect client = client_area_in_window(w);
    Rect bounds{0, 0, client.width(), client.height()};
    Rect area = client_area.intersect(bounds);
    if (area.empty()) return;
    w.update = w.needs_paint ? w.update.unite(area) : area;
    w.needs_paint = true;
    w.erase_pending = w.erase_pending || erase;
    // Children lie on the parent's drawing unless it clips them: they are repainted after it.
    // The parent paints the whole of its update rectangle, which can be far more than the
    // areas it was made of (two small ones at opposite corners give nearly all the window):
    // every child under any of it repaints, not only those under the area just added.
    if (w.style & WS_CLIPCHILDREN) return;
    Rect on_screen = w.update.offset(client_rect_on_screen(w).left, client_rect_on_screen(w).top);
    for (HWND h : w.children) {
        Window* c = find_window(h);
        if (!c || !c->visible_flag()) continue;
        Rect child_screen = client_rect_on_screen(*c);
        Rect overlap = on_screen.intersect(child_screen);
        if (!overlap.empty()) invalidate(*c, overlap.offset(-child_screen.left, -child_screen.top), w.erase_pending);
    }
}

bool is_within(HWND window, HWND ancestor) {
    // Counts a window as within itself, and stops climbing at the first window that isn't a child.
    for (Window* w = find_window(window); w; w = w->is_child() ? find_window(w->parent) : nullptr) {
        if (w->handle == ancestor) return true;
    }
    return false;
}

void expose_in(Window& w, const Rect& area, HWND leaving) {
    // Returning here skips the whole subtree, as children of a hidden or leaving window aren't on
    // screen either.
    if (w.handle == leaving || !w.visible_flag()) return;
    if (!area.intersect(window_rect_on_screen(w)).empty()) frame_changed(w.handle);
    Rect client = client_rect_on_screen(w);
    Rect overlap = area.intersect(client);
    if (!overlap.empty()) invalidate(w, overlap.offset(-client.left, -client.top), true);
    // Needed although invalidate descends too: that stops at WS_CLIPCHILDREN and never marks the
    // children's frames.
    for (HWND h : w.children) {
        if (Window* c = find_window(h)) expose_in(*c, area, leaving);
    }
}

// Pre-order: a parent paints before the children drawn over it.
Window* first_needing_paint(Window& w, HWND filter) {
    // A hidden window keeps its mark, and so do its children, until it is visible again.
    if (!w.visible_flag()) return nullptr;
    // A window that fails the filter is still searched, since the wanted one may be among its
    // children.
    if (w.needs_paint && (filter == 0 || filter == w.handle)) return &w;
    for (HWND h : w.children) {
        Window* c = find_window(h);
        if (!c) continue;
        if (Window* found = first_needing_paint(*c, filter)) return found;
    }
    return nullptr;
}

}  // namespace

// Marks every descendant, hidden ones and those of clipping parents included, which invalidate
// alone would not reach.
void invalidate_tree(HWND handle) {
    Window* w = find_window(handle);
    if (!w) return;
    Rect client = client_area_in_window(*w);
    invalidate(*w, {0, 0, client.width(), client.height()}, true);
    frame_changed(handle);
    for (HWND h : w->children) invalidate_tree(h);
}

// The caller must copy the sibling order before restacking. Only siblings that changed sides
// relative to the window matter, and whichever is now on top is repainted in the overlap. Raising
// B from A, B to B, A flips A from above to below, so B is exposed where the two meet.
void repaint_restacked(HWND handle, const std::vector<HWND>& order_before) {
    Window* w = find_window(handle);
    if (!w) return;
    const std::vector<HWND> order_now = sibling_list(*w);
    auto above = [handle](const std::vector<HWND>& order, HWND other) {
        // The front of the list is the top, so an earlier position means above.
        return std::find(order.begin(), order.end(), other) <
               std::find(order.begin(), order.end(), handle);
    };
    Rect area = window_rect_on_screen(*w);
    for (HWND h : order_now) {
        Window* other = h == handle ? nullptr : find_window(h);
        if (!other || above(order_before, h) == above(order_now, h)) continue;
        Rect overlap = area.intersect(window_rect_on_screen(*other));
        if (!overlap.empty()) expose_in(above(order_now, h) ? *other : *w, overlap, 0);
    }
}

void expose_area(const Rect& area, HWND leaving) {
    for (HWND h : top_level_windows()) {
        if (is_within(h, leaving)) continue;
        if (Window* w = find_window(h)) expose_in(*w, area, leaving);
    }
}

bool next_paint_message(HWND filter, MSG* msg) {
    // Bottom-most top-level windows first, so that what lies above is painted last.
    auto& list = top_level_windows();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Window* w = find_window(*it);
        if (!w) continue;
        if (Window* found = first_needing_paint(*w, filter)) {
            *msg = MSG{found->handle, WM_PAINT, 0, 0, core::clock().now_ms(), cursor_position()};
            return true;
        }
    }
    return false;
}

}  // namespace glim::user

using namespace glim::user;

void InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
    Window* w = window_of(handle, "InvalidateRect");
    if (!w) return;
    Rect client = client_area_in_window(*w);
    // A null rectangle means the whole client area.
    Rect area = rect ? Rect::from_api(*rect) : Rect{0, 0, client.width(), client.height()};
    invalidate(*w, area, erase != 0);
}

void ValidateRect(HWND handle, const RECT* rect) {
    Window* w = window_of(handle, "ValidateRect");
    if (!w || !w->needs_paint) return;
    if (!rect) {
        w->needs_paint = false;
        w->erase_pending = false;
        w->update = {};
        return;
    }
    // A bounding rectangle only shrinks when the validated part covers a whole side.
    Rect v = Rect::from_api(*rect);
    Rect& u = w->update;
    // With (0,0,100,100) pending, validating (0,0,100,40) moves the top to 40, but (0,0,50,40)
    // changes nothing because the rest isn't a rectangle.
    if (v.left <= u.left && v.right >= u.right) {
        // The limit at the far side makes full coverage give an empty rectangle, which is handled
        // below.
        if (v.top <= u.top && v.bottom > u.top) u.top = std::min(v.bottom, u.bottom);
        else if (v.bottom >= u.bottom && v.top < u.bottom) u.bottom = std::max(v.top, u.top);
    } else if (v.top <= u.top && v.bottom >= u.bottom) {
        if (v.left <= u.left && v.right > u.left) u.left = std::min(v.right, u.right);
        else if (v.right >= u.right && v.left < u.right) u.right = std::max(v.left, u.left);
    }
    if (u.empty()) {
        // With nothing left to paint, the erase request goes as well.
        w->needs_paint = false;
        w->erase_pending = false;
        u = {};
    }
}

void UpdateWindow(HWND handle) {
    Window* w = window_of(handle, "UpdateWindow");
    if (!w) return;
    draw_pending_frames();
    // Sent straight to the procedure, ahead of anything waiting in the queue.
    if (w->needs_paint && is_really_visible(*w)) SendMessage(handle, WM_PAINT, 0, 0);
    // The procedure may have destroyed the window, so the old pointer can't be used again.
    if (!(w = find_window(handle))) return;
    // Copied because painting a child can change the list during the walk.
    std::vector<HWND> children = w->children;
    for (HWND h : children) {
        if (Window* c = find_window(h); c && c->needs_paint) UpdateWindow(h);
    }
}

HDC BeginPaint(HWND handle, PAINTSTRUCT* paint) {
    Window* w = window_of(handle, "BeginPaint");
    if (!w || !paint) return 0;
    // With nothing pending the area is empty, and the clip below then shuts out drawing.
    Rect area = w->needs_paint ? w->update : Rect{};
    bool erase = w->erase_pending;
    // Cleared before WM_ERASEBKGND is sent, so an invalidation made while erasing stays pending
    // and brings another WM_PAINT.
    w->needs_paint = false;
    w->erase_pending = false;
    w->update = {};
    HDC dc = GetDC(handle);
    if (!dc) return 0;
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    paint->hdc = dc;
    paint->rcPaint = area.to_api();
    paint->fErase = FALSE;
    // The DC is already clipped, so erasing stays within the update area. A zero result sets
    // fErase to TRUE, telling the program that the background is still to be erased.
    if (erase) paint->fErase = SendMessage(handle, WM_ERASEBKGND, dc, 0) ? FALSE : TRUE;
    return dc;
}

// BeginPaint has already validated the window, so only the DC is left to release.
void EndPaint(HWND handle, const PAINTSTRUCT* paint) {
    if (!paint || !paint->hdc) return;
    ReleaseDC(handle, paint->hdc);
}
