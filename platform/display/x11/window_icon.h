// The program's icon (see program_icon.h) on an SDL window, which SDL gives the X server as
// the window's _NET_WM_ICON.
#pragma once

#include <SDL.h>

namespace glim::display {

void show_program_icon(SDL_Window* window);

}  // namespace glim::display
