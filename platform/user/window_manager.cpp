// What a window may draw on: its area on the screen, clipped by its parents, without the
// windows above it. Top-level windows above come first, topmost ones before the rest, as
// the top-level list is ordered.
#include <algorithm>

#include "desktop_windows.h"
#include "window.h"
#include "window_manager.h"
#include "display/area_pieces.h"
#include "display/screen.h"

namespace glim::user {

namespace {

// Only ever counts up, so a reader finds out that something changed by comparing it with the value
// it kept, not what changed.
unsigned generation = 1;

gdi::Rect to_gdi(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Siblings above `window` in its list that are visible.
void subtract_siblings_above(std::vector<Rect>& pieces, Window& window) {
    std::vector<HWND>& list = sibling_list(window);
    for (HWND h : list) {
        if (h == window.handle) break;
        Window* other = find_window(h);
        if (other && other->visible_flag())
            display::cut_out(pieces, other->is_child() ? window_rect_on_screen(*other) : shown_part(*other));
    }
}

}  // namespace

void layout_changed() { ++generation; }

unsigned window_layout_generation() { return generation; }

bool window_visible_area(HWND handle, bool whole_window, gdi::WindowArea& target) {
    Window* w = find_window(handle);
    if (!w) return false;
    target.visible.clear();
    Rect screen_area{0, 0, display::screen().width(), display::screen().height()};
    if (handle == desktop_window()) {
        target.origin_x = target.origin_y = 0;
        target.visible.push_back(to_gdi(screen_area));
        return true;
    }
    Rect area = whole_window ? window_rect_on_screen(*w) : client_rect_on_screen(*w);
    target.origin_x = area.left;
    target.origin_y = area.top;
    if (!is_really_visible(*w)) return true;

    Rect clip = area.intersect(screen_area);
    if (!w->is_child()) clip = clip.intersect(shown_part(*w));
    for (Window* p = w; p && p->is_child();) {
        Window* parent = find_window(p->parent);
        if (!parent) break;
        clip = clip.intersect(client_rect_on_screen(*parent));
        p = parent;
    }
    std::vector<Rect> pieces;
    if (!clip.empty()) pieces.push_back(clip);

    if (w->style & WS_CLIPCHILDREN) {
        for (HWND child : w->children) {
            Window* c = find_window(child);
            if (c && c->visible_flag()) display::cut_out(pieces, window_rect_on_screen(*c));
        }
    }
    for (Window* p = w; p && p->is_child();) {
        if (p->style & WS_CLIPSIBLINGS) subtract_siblings_above(pieces, *p);
        p = find_window(p->parent);
    }
    if (Window* top = find_window(top_level_of(handle))) subtract_siblings_above(pieces, *top);

    for (const Rect& piece : pieces) target.visible.push_back(to_gdi(piece));
    return true;
}

namespace {

// Window DCs learn their area from here, through gdi's own interface.
const bool area_source_installed = [] {
    // Runs during static initialisation, so no setup call is needed.
    gdi::install_window_area_source({window_visible_area, window_layout_generation});
    return true;
}();

}  // namespace

}  // namespace glim::user
