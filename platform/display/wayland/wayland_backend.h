// The Wayland backend: the show full screen on every output (the screen on the first, the
// background colour on the others), each dialog a window of its own (desktop_windows.h),
// pixels in wl_shm buffers, keys through xkbcommon. No OpenGL, and no grabs: a Wayland client cannot
// keep the compositor's own key bindings from working.
#pragma once

#include <memory>

#include "display/backend.h"

namespace glim::display {

// True when $WAYLAND_DISPLAY is set and names a compositor that accepts us.
bool wayland_can_run_here();
std::unique_ptr<Backend> make_wayland_backend(const DisplaySetting& setting, std::string& error);

}  // namespace glim::display
