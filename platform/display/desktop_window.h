// A top-level window of the program as a desktop shows it: in a desktop window of its own,
// whose title bar the desktop draws in place of the window's caption bar.
#pragma once

#include <cstdint>
#include <string>

#include "damage.h"

namespace glim::display {

struct DesktopWindow {
    uint16_t id = 0;     // the window's handle
    Area shown;          // the part of the screen it shows: the window below its caption bar
    std::string title;   // its caption
    uint16_t owner = 0;  // the shown window it belongs to (0: none); it stays above that one
    bool popup = false;  // an owned pop-up without a caption (a dropped list): unmanaged
    bool dialog = false;  // a captioned window without a sizing frame: a dialog, of fixed size
    bool active = false;
    bool operator==(const DesktopWindow&) const = default;
};

}  // namespace glim::display
