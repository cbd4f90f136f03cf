/*
 * Keeps one replaceable set of callbacks and forwards each query to it; while a callback is unset,
 * its query answers false with a cleared area, or generation 0.
 */
#include "gdi/window_area.h"

namespace glim::gdi {

namespace {

WindowAreaSource& installed() {
    static WindowAreaSource source;
    return source;
}

}  // namespace

void install_window_area_source(const WindowAreaSource& source) { installed() = source; }

bool window_area(HWND window, bool whole_window, WindowArea& area) {
    area = {};
    return installed().area_of && installed().area_of(window, whole_window, area);
}

unsigned window_layout_generation() {
    return installed().layout_generation ? installed().layout_generation() : 0;
}

}  // namespace glim::gdi
