// What the drawing layer needs to know of a window: where its device context's origin lies on
// the screen and which parts of the screen it may draw on (its area, clipped by its parents,
// minus the top-level windows above it). Hidden windows have nothing visible.
#pragma once

#include <vector>

#include "api.h"

namespace glim::user {

struct DrawTarget {
    int origin_x = 0;  // screen position of the DC's 0,0
    int origin_y = 0;
    std::vector<RECT> visible;  // screen coordinates, non-overlapping
};

// whole_window: the window's rectangle (GetWindowDC); otherwise its client area (GetDC,
// BeginPaint). False for a handle that is not a window.
bool window_draw_target(HWND window, bool whole_window, DrawTarget& target);

// Bumped whenever any window moves, shows, hides or changes z-order, so DCs can cache their
// clip between changes.
unsigned window_layout_generation();

}  // namespace glim::user
