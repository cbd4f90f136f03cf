// Dialogs at a whole-number scale on big screens: a desktop window that shows a part of the
// screen (desktop_view.h) may show it with every pixel repeated `scale` times each way, and
// points in the window are scaled back to the screen's. The virtual screen keeps its size;
// the show (the whole screen) is never scaled. Both desktop backends draw and map through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "damage.h"
#include "desktop_window.h"

namespace glim::display {

class Screen;

constexpr int kWideDisplay = 2560;  // from this width on, dialogs are shown at twice the size
constexpr int kLargestScale = 8;

// The scale for a window showing `view` of the screen on a display of this size: 1 for the
// whole screen; else GLIM_SCALE's value (`setting`, nullptr when unset), or 2 on a display at
// least kWideDisplay wide; never so large that the window would not fit on the display.
// A setting that is not a whole number from 1 to kLargestScale counts as unset.
int view_scale(const char* setting, const Area& view, int screen_width, int screen_height,
               int display_width, int display_height);

// The one scale of the windows shown apart, each in a desktop window of its own, on every
// desktop: the largest at which each of them still fits (view_scale of each), so that they
// keep their sizes to one another. Asked again at each change, so a window that would not
// fit brings all down to the scale at which it does. 0 when none shows anything.
int apart_scale(const char* setting, const std::vector<DesktopWindow>& windows, int screen_width, int screen_height,
                int display_width, int display_height);

// The window's pixels that show `area` of the screen.
Area window_area(const Area& area, const Area& view, int scale);

// The inverse: the screen's area that these pixels of the window show.
Area screen_area_of(const Area& pixels, const Area& view, int scale);

// A point of the window, back in screen coordinates.
void window_to_screen(int& x, int& y, const Area& view, int scale);

// Writes what `area` of the screen shows (cut to `view`) into a window of 0x00RRGGBB pixels
// that starts at `window` and has rows `stride` pixels apart, each pixel repeated `scale`
// times each way. `scratch` is reused from call to call.
void draw_view(const Screen& screen, const Area& area, const Area& view, int scale, uint32_t* window,
               size_t stride, std::vector<uint32_t>& scratch);

}  // namespace glim::display
