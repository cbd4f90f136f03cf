// Input as a backend reports it, in Windows terms (virtual-key codes, screen pixels), for
// the window manager to turn into messages.
#pragma once

#include <cstdint>

namespace glim::display {

enum class MouseButton : uint8_t { Left, Right, Middle };

struct InputEvent {
    enum class Type : uint8_t {
        KeyDown,       // key: virtual-key code
        KeyUp,
        MouseMove,     // x, y: screen position
        ButtonDown,    // button at x, y
        ButtonUp,
        DoubleClick,   // a second press that the backend already knows is a double click
        Wheel,         // the wheel turned by `notches` where the pointer last was
        CloseRequest,  // the user closed the window: WM_SYSCOMMAND SC_CLOSE to `window`, or
                       // to the active one when it is 0
        Moved,         // the desktop moved `window`'s desktop window: its shown part is at x, y
        Activated,     // the desktop gave `window`'s desktop window the focus
        Deactivated,   // the desktop's focus went from `window`'s desktop window to another program
        SysCommand,    // command to the active top-level window
        End,           // the script's end: the run stops
    };
    Type type;
    int key = 0;
    int x = 0;
    int y = 0;
    MouseButton button = MouseButton::Left;
    uint16_t command = 0;
    int notches = 0;  // Wheel: positive away from the user (up)
    uint16_t window = 0;  // the top-level window that a close, move or activation concerns
};

}  // namespace glim::display
