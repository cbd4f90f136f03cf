// Which part of the screen a backend's own window on a desktop shows: the whole screen,
// borderless at the display's bounds, while nothing is up yet or a window of the program
// covers the screen (the show); otherwise only the part that the program's visible windows
// cover (a dialog on its own), in an ordinary desktop window of that size placed where that
// part lies. Screen and desktop coordinates then differ by the display's origin only.
#pragma once

#include "damage.h"

namespace glim::display {

// The view for `covered`, the bounding box of the visible top-level windows (empty when
// there is none), on a screen of this size.
Area desktop_view(const Area& covered, int screen_width, int screen_height);

}  // namespace glim::display
