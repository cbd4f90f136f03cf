// The command line of an xscreensaver hack: "--root" draws into the root window (or the one
// in $XSCREENSAVER_WINDOW, which xscreensaver sets), "--window-id N" into window N (decimal
// or 0x hex). Without them, $XSCREENSAVER_WINDOW alone also names the window.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace glim::display {

// Removes the hack's options from `arguments` and sets `window` (0: the root window) when
// one is named; false with a reason in `error` for a malformed window id.
bool take_window_arguments(std::vector<std::string>& arguments, const char* environment_window,
                           std::optional<unsigned long>& window, std::string& error);

}  // namespace glim::display
