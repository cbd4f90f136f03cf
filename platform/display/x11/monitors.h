// The monitors of an X display and the windows that cover those the show does not use.
// The show runs on the primary monitor only; every other one is covered by a still window
// of the background colour, without a pointer, whose pointer input counts as the show's.
// Monitors are RandR 1.5 monitors (which Xinerama mirrors): an output may carry several,
// and a monitor may have no output at all.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

#include "display/input_event.h"

namespace glim::display {

struct MonitorArea {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const MonitorArea&) const = default;
};

// The monitors, the primary one first (the first listed when none is marked primary);
// empty when the server has no RandR 1.5.
std::vector<MonitorArea> x11_monitors(Display* display);
// The primary monitor of $DISPLAY, through a connection of its own; false when it cannot
// be told.
bool x11_primary_monitor(MonitorArea& area);

class MonitorCovers {
public:
    ~MonitorCovers() { stop(); }
    // Covers every monitor that `shown` (the show window's area on the desktop) does not
    // reach into in `rgb`, 0x00RRGGBB, and keeps doing so as monitors come and go.
    void start(Display* display, const MonitorArea& shown, uint32_t rgb);
    void stop();
    bool running() const { return display_ != nullptr; }
    // Takes what an event says about the covers or the monitors; pointer input on a cover is
    // appended to `out` in the show's coordinates. True when the event was about them.
    bool take(const XEvent& event, std::vector<InputEvent>& out);
    void raise();
    bool owns(Window window) const;

private:
    void rebuild();
    void destroy_windows();
    Window make_cover(const MonitorArea& area);

    Display* display_ = nullptr;
    MonitorArea shown_;
    uint32_t rgb_ = 0;
    int randr_event_base_ = -1;
    Cursor blank_cursor_ = 0;
    std::vector<Window> covers_;
};

}  // namespace glim::display
