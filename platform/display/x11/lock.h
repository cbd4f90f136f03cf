// The lock of a protected show on X11: the show's window is unmanaged (override-redirect),
// raised again whenever another window maps or restacks, and holds the keyboard and the
// pointer (confined to it) on the server for the whole show. A focus-following grab would
// not do: a window manager hands the focus to every new window, and toolkits let their
// grab go with it. So the toolkit never hears of focus changes on the locked window, and
// a grab that is lost (the window unmapped by another client) is taken again.
//
// What it cannot stop: other programs of the same user acting on the X server (they may
// destroy, move or unmap windows, or read the screen), signals, a switch to a text console.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

namespace glim::display {

class InputLock {
public:
    // Locks `window`, best before it is mapped (a mapped one is withdrawn and mapped again).
    void begin(Display* display, Window window, uint32_t now_ms);
    // The same lock over a window that replaces the lost one, not yet mapped.
    void replace_window(Window window);
    void end();
    bool active() const { return display_ != nullptr; }

    // Once the window is mapped: on top, with the focus and the grabs.
    void mapped();
    // Reads an event of the root's children or of the window. True when the window must be
    // raised above what has just mapped or restacked (`ours`: the event's window is one of
    // the program's own).
    bool take(const XEvent& event, bool ours);
    // Takes a missing grab again, a few times a second; after a few seconds without it, says
    // once that other programs may see input.
    void keep(uint32_t now_ms);

private:
    void prepare(Window window);
    void grab();

    Display* display_ = nullptr;
    Window window_ = 0;
    int width_ = 0, height_ = 0;
    bool keyboard_held_ = false;
    bool pointer_held_ = false;
    bool viewable_ = false;
    bool warned_ = false;
    uint32_t since_ms_ = 0;      // when the lock began or last lost a grab
    uint32_t last_try_ms_ = 0;
};

}  // namespace glim::display
