// Each visible top-level window of the program in a window of its own on a Wayland desktop:
// an xdg_toplevel titled with its caption, the child of its owner's, or for a dropped list
// an xdg_popup of its owner's at the list's place. Each shows its part of the screen at one
// scale for all. The compositor's close and keyboard focus come back as input for the
// window concerned, and points of its surface as points of its part of the screen.
// Wayland tells no client where its windows stand, nor lets it place them: the windows'
// places on the screen stay where the program put them, and the compositor may show one
// apart from a window that it covers there. So a window shows nothing of the screen where
// a window above it lies: those pixels are the other one's, and its own stay as they were.
#pragma once

#include <wayland-client.h>

#include <deque>
#include <memory>
#include <vector>

#include "display/desktop_window.h"
#include "display/input_event.h"
#include "toplevel.h"

namespace glim::display {

class Connection;

class WaylandDesktopWindows {
public:
    WaylandDesktopWindows(Connection& connection, std::deque<InputEvent>& events)
        : connection_(connection), events_(events) {}

    // Makes the windows those of `wanted` (top first), each pixel shown `scale` times each way.
    void follow(const std::vector<DesktopWindow>& wanted, int scale);
    void clear();
    // Shows the areas of the screen that changed in every window they touch.
    void present(const std::vector<Area>& areas);
    // Where a point of one of these windows' surfaces lies on the screen; false for another.
    bool place_on_screen(wl_surface* surface, double x, double y, int& screen_x, int& screen_y) const;
    // The keyboard came to `surface`: its window is activated, as the desktop's focus says.
    void focused(wl_surface* surface);

private:
    struct Shown {
        DesktopWindow window;
        std::unique_ptr<Toplevel> toplevel;
        std::vector<Area> above;  // the parts of the screen that the windows above it show
    };

    Shown* find(uint16_t id) const;
    const Shown* find(wl_surface* surface) const;
    // True when `shown` can no longer become `wanted` by changes alone.
    bool remade(const Shown& shown, const DesktopWindow& wanted) const;
    // `above`: the parts of the screen that the windows above this one show.
    void open(const DesktopWindow& wanted, const std::vector<Area>& above);
    void update(Shown& shown, const DesktopWindow& wanted, const std::vector<Area>& above);

    Connection& connection_;
    std::deque<InputEvent>& events_;
    std::vector<std::unique_ptr<Shown>> shown_;
    int scale_ = 1;
    std::vector<uint32_t> scratch_;
};

}  // namespace glim::display
