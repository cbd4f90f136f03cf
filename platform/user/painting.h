// Invalid areas and WM_PAINT. Each window keeps the bounding rectangle of what needs
// painting and whether it needs erasing first; WM_PAINT is made, parents before children,
// for visible windows with something to paint, when nothing else waits.
#pragma once

#include "api.h"
#include "window.h"

namespace glim::user {

// Invalidates (with erasing) the window and every visible descendant.
void invalidate_tree(HWND window);
// The screen area `area` was uncovered: windows other than `leaving` (and its descendants)
// that lie there need painting.
void expose_area(const Rect& area, HWND leaving);
// `window` changed places in the z-order, from `order_before` (its siblings, top first) to
// where it is now: where it overlaps a sibling it passed, the one now on top repaints. The
// rest of either window was visible before and stays as it is.
void repaint_restacked(HWND window, const std::vector<HWND>& order_before);
bool next_paint_message(HWND window, MSG* msg);

}  // namespace glim::user
