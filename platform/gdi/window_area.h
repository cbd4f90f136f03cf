// What the drawing layer needs to know of a window, told by the window layer: where a window
// DC's origin lies on the screen and which parts of the screen it may draw on. gdi never
// looks at windows; the window layer installs the one source of these answers.
#pragma once

#include <vector>

#include "api.h"
#include "gdi/region.h"

namespace glim::gdi {

struct WindowArea {
    int origin_x = 0;  // screen position of the DC's 0,0
    int origin_y = 0;
    std::vector<Rect> visible;  // screen coordinates, non-overlapping; none for a hidden window
};

struct WindowAreaSource {
    // whole_window: the window's rectangle (GetWindowDC); otherwise its client area (GetDC,
    // BeginPaint). False for a handle that is not a window.
    bool (*area_of)(HWND window, bool whole_window, WindowArea& area) = nullptr;
    // Changes whenever any window moves, shows, hides or changes z-order, so DCs can keep
    // their area between changes.
    unsigned (*layout_generation)() = nullptr;
};

void install_window_area_source(const WindowAreaSource& source);

// The installed answers; without a source no handle is a window.
bool window_area(HWND window, bool whole_window, WindowArea& area);
unsigned window_layout_generation();

}  // namespace glim::gdi
