// Where the lock's windows (the show's and the cover of the whole root) live. Without a
// compositing manager: in the Composite extension's overlay window, which the server keeps
// above every child of the root, override-redirect ones too, so that no window raising itself
// ever comes over the show. A compositing manager paints the whole screen into that overlay,
// over what lies in it: under one the windows stay children of the root, raised whenever
// another restacks, and marked fully opaque against its opacity rules.
#pragma once

#include <X11/Xlib.h>

namespace glim::display {

// True when a compositing manager owns the screen's _NET_WM_CM_Sn selection.
bool compositing_manager_runs(Display* display);
// The overlay window (held until released) where there is no compositing manager and the
// server has one; else the root.
Window take_lock_parent(Display* display);
// Lets the overlay go when `parent` is it; nothing for the root.
void release_lock_parent(Display* display, Window parent);
// Asks a compositing manager to draw `window` fully opaque, whatever its rules say of
// windows without the focus.
void mark_opaque(Display* display, Window window);

}  // namespace glim::display
