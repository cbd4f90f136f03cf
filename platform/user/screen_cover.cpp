#include "screen_cover.h"

#include "display/screen.h"
#include "gdi/objects.h"
#include "window.h"

namespace glim::user {

std::optional<uint32_t> screen_cover_colour() {
    const display::Screen& screen = display::screen();
    Rect whole{0, 0, screen.width(), screen.height()};
    for (HWND h : top_level_windows()) {
        Window* w = find_window(h);
        if (!w || !w->visible_flag()) continue;
        Rect r = window_rect_on_screen(*w);
        if (r.intersect(whole).width() != whole.width() || r.intersect(whole).height() != whole.height()) continue;
        HBRUSH background = w->window_class ? w->window_class->background : 0;
        auto* brush = static_cast<gdi::BrushObject*>(core::handles().find(background, core::Kind::Brush));
        if (!brush || brush->hollow) return std::nullopt;
        COLORREF c = brush->colour;
        return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
    return std::nullopt;
}

}  // namespace glim::user
