// The SDL2 backend: a real window (borderless at the display's bounds for full screen, so
// that it also fills a bare X server), frames through a streaming texture, SDL input as
// Windows virtual keys, the window's close button as a close request.
#pragma once

#include <memory>

#include "backend.h"

namespace glim::display {

std::unique_ptr<Backend> make_sdl_backend();
// True when DISPLAY or WAYLAND_DISPLAY is set and SDL's video starts.
bool sdl_display_reachable();

}  // namespace glim::display
