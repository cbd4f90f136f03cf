#include "desktop_windows.h"

#include <vector>

#include "display/screen.h"
#include "focus.h"

namespace glim::user {

namespace {

bool has_caption(const Window& w) { return !w.is_child() && (w.style & WS_CAPTION) == WS_CAPTION; }

display::Area to_area(const Rect& r) { return display::Area{r.left, r.top, r.right, r.bottom}; }

Rect part_below_caption(const Window& w) {
    Rect whole = window_rect_on_screen(w);
    if (!has_caption(w)) return whole;
    return Rect{whole.left, client_rect_on_screen(w).top, whole.right, whole.bottom};
}

}  // namespace

bool captions_on_desktop() {
    if (!display::backend().shows_windows_apart()) return false;
    const display::Screen& screen = display::screen();
    Rect whole{0, 0, screen.width(), screen.height()};
    bool any = false;
    for (HWND h : top_level_windows()) {
        Window* w = find_window(h);
        if (!w || !w->visible_flag()) continue;
        Rect r = window_rect_on_screen(*w);
        if (r.left <= whole.left && r.top <= whole.top && r.right >= whole.right && r.bottom >= whole.bottom)
            return false;  // the show: one window at the display's size
        any = true;
    }
    return any;
}

Rect shown_part(const Window& window) {
    return captions_on_desktop() ? part_below_caption(window) : window_rect_on_screen(window);
}

void follow_windows_on(display::Backend& backend, bool damaged) {
    if (!captions_on_desktop()) {
        if (damaged) backend.follow_windows(to_area(visible_top_level_bounds()));
        return;
    }
    std::vector<display::DesktopWindow> windows;
    HWND active = GetActiveWindow();
    for (HWND h : top_level_windows()) {
        Window* w = find_window(h);
        if (!w || !w->visible_flag()) continue;
        display::DesktopWindow shown;
        shown.id = h;
        shown.shown = to_area(part_below_caption(*w));
        if (has_caption(*w)) shown.title = w->text;
        Window* owner = find_window(w->owner);
        if (owner && owner->visible_flag()) shown.owner = w->owner;
        shown.popup = !has_caption(*w) && shown.owner;
        shown.dialog = has_caption(*w) && !(w->style & WS_THICKFRAME);
        shown.active = h == active;
        windows.push_back(std::move(shown));
    }
    backend.show_windows_apart(windows);
}

void desktop_moved(HWND window, int x, int y) {
    Window* w = find_window(window);
    if (!w || w->is_child() || !w->visible_flag()) return;
    Rect shown = shown_part(*w);
    int dx = x - shown.left, dy = y - shown.top;
    if (dx == 0 && dy == 0) return;
    SetWindowPos(window, 0, w->rect.left + dx, w->rect.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void desktop_activated(HWND window) {
    Window* w = find_window(window);
    // A window disabled behind its modal dialog stays inactive, as a click on it would leave it.
    if (!w || w->is_child() || !is_really_visible(*w) || !is_really_enabled(*w)) return;
    if (GetActiveWindow() != window) SetActiveWindow(window);
}

void desktop_deactivated(HWND window) {
    if (GetActiveWindow() == window) give_up_activation();
}

}  // namespace glim::user
