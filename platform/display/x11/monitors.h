// The monitors of an X display and the windows that cover those the show does not use.
// The show runs on the primary monitor only; every other one is covered by a still window
// of the background colour, without a pointer, whose pointer input counts as the show's.
// Monitors are RandR 1.5 monitors (which Xinerama mirrors): an output may carry several,
// and a monitor may have no output at all. The lock covers the whole root instead, in one
// window right below the show's, so that no monitor shows the desktop whatever their
// overlap (clones, a mirror larger than the show's monitor), nor a screen that grows.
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

struct ListedMonitor {
    MonitorArea area;
    bool primary = false;
};

// The monitors, the primary one first (the first listed when none is marked primary);
// empty when the server has no RandR 1.5.
std::vector<MonitorArea> x11_monitors(Display* display);
// The same order for monitors as the server lists them.
std::vector<MonitorArea> primary_first(const std::vector<ListedMonitor>& listed);
// The primary monitor of $DISPLAY, through a connection of its own; false when it cannot
// be told.
bool x11_primary_monitor(MonitorArea& area);

class MonitorCovers {
public:
    ~MonitorCovers() { stop(); }
    // Covers every monitor that `shown` (the show window's area on the desktop) does not
    // reach into in `rgb`, 0x00RRGGBB, and keeps doing so as monitors come and go.
    void start(Display* display, const MonitorArea& shown, uint32_t rgb);
    // For the lock: covers the whole root, and keeps doing so as it changes size, in one
    // window in `parent` stacked right below `show`, marked opaque.
    void start_whole(Display* display, const MonitorArea& shown, uint32_t rgb, Window parent, Window show);
    void stop();
    // The lock's windows have moved to `parent`: the cover of the whole root goes there too.
    void follow_parent(Window parent);
    bool running() const { return display_ != nullptr; }
    // Takes what an event says about the covers or the monitors; pointer input on a cover is
    // appended to `out` in the show's coordinates. True when the event was about them.
    bool take(const XEvent& event, std::vector<InputEvent>& out);
    void raise();
    bool owns(Window window) const;

private:
    void begin(Display* display, const MonitorArea& shown, uint32_t rgb, Window parent, Window show);
    void rebuild();
    void destroy_windows();
    Window make_cover(const MonitorArea& area);
    // The area of the lock's one cover: the root's, or more (see monitors.cpp).
    MonitorArea whole_cover_area() const;

    static constexpr int kLargestWindow = 32767;  // X's window sizes are 16-bit

    Display* display_ = nullptr;
    MonitorArea shown_;
    uint32_t rgb_ = 0;
    Window parent_ = 0;  // the lock's parent, for a cover of the whole root
    Window show_ = 0;    // the window that cover lies right below
    int randr_event_base_ = -1;
    Cursor blank_cursor_ = 0;
    std::vector<Window> covers_;
};

}  // namespace glim::display
