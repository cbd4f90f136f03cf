// The window manager's answer to the drawing layer: where each window's device context may
// draw (its area, clipped by its parents, minus the top-level windows above it), handed to
// gdi through the type gdi owns.
#pragma once

#include "api.h"
#include "gdi/window_area.h"

namespace glim::user {

// whole_window: the window's rectangle; otherwise its client area. False for a handle that is
// not a window. Hidden windows have nothing visible.
bool window_visible_area(HWND window, bool whole_window, gdi::WindowArea& area);

// Bumped whenever any window moves, shows, hides or changes z-order.
unsigned window_layout_generation();

}  // namespace glim::user
