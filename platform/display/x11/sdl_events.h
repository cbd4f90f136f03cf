// SDL's events in our terms: input as InputEvent, and what they tell about the window.
#pragma once

#include <SDL.h>

#include <vector>

#include "display/input_event.h"

namespace glim::display {

struct WindowNews {
    bool exposed = false;  // its contents must be shown again
    bool gone = false;     // the window we draw into was destroyed by another client
};

// Appends the input `event` stands for to `out` (none when `take_input` is false: the owner
// of a window we were given handles the input), and notes in `news` what it says about the
// window. `x_window` is the X window we draw into (our own, or one we were given).
void translate_sdl_event(const SDL_Event& event, bool take_input, unsigned long x_window,
                         std::vector<InputEvent>& out, WindowNews& news);

}  // namespace glim::display
