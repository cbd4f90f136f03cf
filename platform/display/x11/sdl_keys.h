// SDL key codes as Windows virtual keys (a US keyboard).
#pragma once

#include <SDL.h>

namespace glim::display {

// 0 for keys the programs have no name for.
int virtual_key_of(SDL_Keycode key);

}  // namespace glim::display
