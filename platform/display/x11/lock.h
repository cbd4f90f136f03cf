// The lock of a protected show on X11: the show's window is unmanaged (override-redirect),
// lives where nothing comes over it (lock_parent.h), is raised again whenever another
// window maps or restacks, and is put back whenever another client moves, resizes, lowers or
// reparents it. It holds the keyboard and the pointer (confined to it) on the server for the
// whole show, and keeps the X focus, so that a compositing manager counts it as the active
// window. A focus-following grab would not do: a window manager hands the focus to every
// new window, and toolkits let their grab go with it. So the toolkit never hears of focus
// changes on the locked window, and a grab that is lost (the window unmapped by another
// client) is taken again. While another program holds the keyboard the screen is not
// locked, and the lock says so (keyboard_elsewhere), until it can take it.
//
// What it cannot stop: other programs of the same user acting on the X server (they may
// destroy windows, read the screen, or end the program), signals, a switch to a text console.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>

namespace glim::display {

class InputLock {
public:
    // Locks `window`, best before it is mapped (a mapped one is withdrawn and mapped again).
    void begin(Display* display, Window window, uint32_t now_ms);
    // The same lock over a window that replaces the lost one, not yet mapped.
    void replace_window(Window window);
    void end();
    bool active() const { return display_ != nullptr; }
    // Where the lock's windows live: the overlay window or the root.
    Window parent() const { return parent_; }

    // Once the window is mapped where it belongs: on top, with the focus and the grabs.
    void mapped();
    // Reads an event of the parent's children or of the window. True when the window must
    // be raised above what has just mapped or restacked (`ours`: the event's window is one
    // of the program's own).
    bool take(const XEvent& event, bool ours);
    // A few times a second: takes a missing grab and the focus again, and moves the window
    // when a compositing manager has come or gone, calling `move_others` with the new parent
    // for the program's other windows before the old one goes.
    void keep(uint32_t now_ms, const std::function<void(Window)>& move_others);
    // True while another program holds the keyboard, so that typed keys go there.
    bool keyboard_elsewhere() const { return active() && viewable_ && keyboard_elsewhere_; }

private:
    void prepare(Window window);
    void grab();
    void put_back();
    bool on_top();

    Display* display_ = nullptr;
    Window window_ = 0;
    Window parent_ = 0;
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;  // where it belongs, in the parent
    bool keyboard_held_ = false;
    bool pointer_held_ = false;
    bool keyboard_elsewhere_ = false;
    bool viewable_ = false;
    bool warned_ = false;
    uint32_t since_ms_ = 0;      // when the lock began or last lost a grab
    uint32_t last_try_ms_ = 0;
};

}  // namespace glim::display
