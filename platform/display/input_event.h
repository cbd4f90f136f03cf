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
        CloseRequest,  // the user closed the window: WM_SYSCOMMAND SC_CLOSE to the active one
        SysCommand,    // command to the active top-level window
        End,           // the script's end: the run stops
    };
    Type type;
    int key = 0;
    int x = 0;
    int y = 0;
    MouseButton button = MouseButton::Left;
    uint16_t command = 0;
};

}  // namespace glim::display
