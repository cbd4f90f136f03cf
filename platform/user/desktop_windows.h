// Top-level windows on a desktop. While the backend gives each visible top-level window a
// desktop window of its own and none of them covers the screen (as the show does), the
// desktop draws the title bars: a captioned window then draws on, covers and shows only what
// lies below its caption bar, so that the caption bar is drawn by nobody but the desktop
// and the window below fills the place. What the user does
// to a desktop window (moving, focusing, closing it) reaches the window it shows.
#pragma once

#include "api.h"
#include "display/backend.h"
#include "window.h"

namespace glim::user {

// True while the desktop draws the captions of the visible top-level windows.
bool captions_on_desktop();
// The part of a top-level window that the screen holds for it: below its caption bar while
// the desktop draws captions, else its whole rectangle (screen coordinates).
Rect shown_part(const Window& window);

// Before a present: where the visible top-level windows are, each apart while the desktop
// draws captions, else their bounding box when `damaged`.
void follow_windows_on(display::Backend& backend, bool damaged);

// The desktop moved the window's desktop window: its shown part now starts at x, y.
void desktop_moved(HWND window, int x, int y);
// The desktop gave the window's desktop window the focus.
void desktop_activated(HWND window);
// The desktop gave the focus from the window's desktop window to another program.
void desktop_deactivated(HWND window);

}  // namespace glim::user
