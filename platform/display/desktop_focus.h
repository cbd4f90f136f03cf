// The desktop's keyboard focus as the activation of a program's windows shown apart, the
// same on every desktop. A window the focus comes to is activated. The focus leaving one
// of ours deactivates only when it went to another program: desktops tell of a move between
// two windows of ours as a loss and a gain in one batch of news, so a loss counts once its
// batch has ended with no gain. What is deactivated then is the window the program has
// active, whichever of ours had the focus (a desktop may keep it on a full-screen window
// below the active dialog).
#pragma once

#include <cstdint>
#include <optional>

#include "input_event.h"

namespace glim::display {

class DesktopFocus {
public:
    // The window the program has active (0: none), as it last showed its windows.
    void set_active(uint16_t window) { active_ = window; }
    // The focus came to `window`: its activation.
    InputEvent gained(uint16_t window);
    // The focus left `window`.
    void lost(uint16_t window) { lost_ = window; }
    // The keyboard itself went (the last one unplugged), leaving whatever it was on: the
    // focus went to no other program.
    void keyboard_gone() { lost_ = 0; }
    // The batch of news has ended: the deactivation it brings, if any.
    std::optional<InputEvent> settled();

private:
    uint16_t active_ = 0;
    uint16_t lost_ = 0;
};

}  // namespace glim::display
