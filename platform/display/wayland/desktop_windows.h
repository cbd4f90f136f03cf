// Each visible top-level window of the program in a window of its own on a Wayland desktop:
// an xdg_toplevel titled with its caption, the child of its owner's, or for a dropped list
// an xdg_popup of its owner's at the list's place. Each shows its part of the screen at one
// scale for all. The compositor's close and keyboard focus come back as input for the
// window concerned, and points of its surface as points of its part of the screen.
// Wayland tells no client where its windows stand, nor lets it place them: the windows'
// places on the screen stay where the program put them, and the compositor may show one
// apart from a window that it covers there. So a window shows nothing of the screen where
// a window above it lies: those pixels are the other one's, and its own stay as they were.
// A backdrop (a window that nearly fills the screen, as the installer's) is shown as the
// show is: full screen, the whole screen unscaled round it, its dialogs over it.
#pragma once

#include <wayland-client.h>

#include <deque>
#include <memory>
#include <vector>

#include "display/desktop_focus.h"
#include "display/desktop_window.h"
#include "display/input_event.h"
#include "toplevel.h"

namespace glim::display {

class Connection;

// True for a backdrop on a screen of this size: an ownerless window at least
// kBackdropShare of the screen each way, which no scale but 1 would let fit.
constexpr double kBackdropShare = 0.8;
bool is_backdrop(const DesktopWindow& window, int screen_width, int screen_height);

// The output that backdrops fill, and how many of its pixels make one of the compositor's.
struct BackdropOutput {
    wl_output* output = nullptr;
    int scale = 1;
};

class WaylandDesktopWindows {
public:
    WaylandDesktopWindows(Connection& connection, std::deque<InputEvent>& events)
        : connection_(connection), events_(events) {}

    // Makes the windows those of `wanted` (top first), each pixel shown `scale` times each
    // way, but for backdrops, full screen on `backdrops_on`.
    void follow(const std::vector<DesktopWindow>& wanted, int scale, BackdropOutput backdrops_on);
    void clear();
    // Shows the areas of the screen that changed in every window they touch.
    void present(const std::vector<Area>& areas);
    // Where a point of one of these windows' surfaces lies on the screen; false for another.
    bool place_on_screen(wl_surface* surface, double x, double y, int& screen_x, int& screen_y) const;
    // The keyboard came to `surface`, or left it: its window is activated, or deactivated
    // once the events at hand have shown that the keyboard went to another program.
    void focused(wl_surface* surface);
    void unfocused(wl_surface* surface);
    void keyboard_gone() { focus_.keyboard_gone(); }
    // The events at hand have all been handled.
    void settle_focus();

private:
    struct Shown {
        DesktopWindow window;
        std::unique_ptr<Toplevel> toplevel;
        std::vector<Area> above;  // the parts of the screen that the windows above it show
        bool backdrop = false;
        Area view;      // the part of the screen it shows: its own, or a backdrop's whole screen
        int scale = 1;  // 1 for a backdrop and the pop-ups in it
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
    BackdropOutput backdrops_on_;
    DesktopFocus focus_;
    std::vector<uint32_t> scratch_;
};

}  // namespace glim::display
