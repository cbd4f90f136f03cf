#include "scaled_view.h"

#include <algorithm>
#include <cstdlib>

#include "screen.h"

namespace glim::display {

namespace {

// floor division for points left of or above the view (a pointer outside the window)
int floor_divide(int value, int by) { return value >= 0 ? value / by : -((-value + by - 1) / by); }

int parse_scale(const char* setting) {
    if (!setting || !*setting) return 0;
    char* end = nullptr;
    long value = std::strtol(setting, &end, 10);
    if (*end || value < 1 || value > kLargestScale) return 0;
    return static_cast<int>(value);
}

}  // namespace

int view_scale(const char* setting, const Area& view, int screen_width, int screen_height,
               int display_width, int display_height) {
    if (view.empty() || view == Area{0, 0, screen_width, screen_height}) return 1;
    int wanted = parse_scale(setting);
    if (!wanted) wanted = display_width >= kWideDisplay ? 2 : 1;
    int fits = std::min(display_width / view.width(), display_height / view.height());
    return std::max(1, std::min(wanted, fits));
}

int apart_scale(const char* setting, const std::vector<DesktopWindow>& windows, int screen_width, int screen_height,
                int display_width, int display_height) {
    int scale = 0;
    for (const DesktopWindow& w : windows) {
        if (w.shown.empty()) continue;
        int fits = view_scale(setting, w.shown, screen_width, screen_height, display_width, display_height);
        scale = scale ? std::min(scale, fits) : fits;
    }
    return scale;
}

Area screen_area_of(const Area& pixels, const Area& view, int scale) {
    return {view.left + pixels.left / scale, view.top + pixels.top / scale, view.left + (pixels.right + scale - 1) / scale,
            view.top + (pixels.bottom + scale - 1) / scale};
}

Area window_area(const Area& area, const Area& view, int scale) {
    Area shown = area.intersect(view);
    return {(shown.left - view.left) * scale, (shown.top - view.top) * scale, (shown.right - view.left) * scale,
            (shown.bottom - view.top) * scale};
}

void window_to_screen(int& x, int& y, const Area& view, int scale) {
    x = view.left + floor_divide(x, scale);
    y = view.top + floor_divide(y, scale);
}

void draw_view(const Screen& screen, const Area& area, const Area& view, int scale, uint32_t* window,
               size_t stride, std::vector<uint32_t>& scratch) {
    Area a = area.intersect(view).intersect(Area{0, 0, screen.width(), screen.height()});
    if (a.empty()) return;
    uint32_t* corner = window + static_cast<size_t>(a.top - view.top) * scale * stride +
                       static_cast<size_t>(a.left - view.left) * scale;
    if (scale == 1) {
        screen.to_rgb(a, corner, stride);
        return;
    }
    size_t width = static_cast<size_t>(a.width());
    scratch.resize(width * a.height());
    screen.to_rgb(a, scratch.data(), width);
    for (int y = 0; y < a.height(); ++y) {
        const uint32_t* source = scratch.data() + y * width;
        uint32_t* first = corner + static_cast<size_t>(y) * scale * stride;
        for (size_t x = 0; x < width; ++x) std::fill_n(first + x * scale, scale, source[x]);
        for (int copy = 1; copy < scale; ++copy) std::copy_n(first, width * scale, first + copy * stride);
    }
}

}  // namespace glim::display
