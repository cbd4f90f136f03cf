// The SDL2 backend: a real window (borderless at the display's bounds for full screen, so
// that it also fills a bare X server), or a window another program gives us to draw into
// (an xscreensaver hack's). Frames reach it through its window surface, area by area; input
// arrives as Windows virtual keys, the close button as a close request. Under a window
// manager, a dialog on its own is shown window by window (desktop_windows.h).
#pragma once

#include <memory>
#include <optional>

#include "display/backend.h"

namespace glim::display {

// True when $DISPLAY is set and an X server answers on it.
bool x11_can_run_here();
// The setting's `given_window`: draw into this X window at its size (0: the root window),
// leaving input to its owner.
std::unique_ptr<Backend> make_sdl_backend(const DisplaySetting& setting, std::string& error);

}  // namespace glim::display
