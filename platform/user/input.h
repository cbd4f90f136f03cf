// Input from the backend, queued raw and turned into a message when it is taken from the
// queue: keys to the focus window (or the active window when none has the focus), mouse
// messages to the capture window or the window under the cursor in its client coordinates; a
// disabled window gets none. The key state seen by GetKeyState and TranslateMessage changes as
// each input message is taken, so it is the state as of the message being handled.
#pragma once

#include "api.h"
#include "display/input_event.h"

namespace glim::user {

// The mouse wheel, to the window under the pointer (or holding the capture): wParam the
// notches (signed, positive away from the user), lParam the point in client coordinates.
// Windows 3.1 had no wheel message; lists scroll with it, as every desktop's do.
inline constexpr UINT kMouseWheel = 0x7F30;

// Input as delivered, with its time and the cursor position then.
struct RawInput {
    display::InputEvent event;
    DWORD time = 0;
    POINT cursor{};
};

void deliver_input(const display::InputEvent& event);

// The message `input` makes now (target and kind from the current state); false when it goes
// to no window.
bool resolve_input(const RawInput& input, MSG& out);
// Takes `input` (resolved to `msg`, or to nothing when `msg` is null): the key state, click
// history and activation change. False when the message no longer has a window.
bool take_input(const RawInput& input, const MSG* msg);

POINT cursor_position();
// Where the pointer already stands at start, taken in without a message.
void place_cursor(int x, int y);
bool key_down(int virtual_key);
bool key_toggled(int virtual_key);

void reset_input_for_test();

}  // namespace glim::user
