// Input from the backend turned into messages: keys to the focus window (or the active
// window when none has the focus), mouse messages to the capture window or the window under
// the cursor in its client coordinates; a disabled window gets none.
#pragma once

#include "api.h"
#include "display/input_event.h"

namespace glim::user {

void deliver_input(const display::InputEvent& event);

POINT cursor_position();
// Where the pointer already stands at start, taken in without a message.
void place_cursor(int x, int y);
bool key_down(int virtual_key);
bool key_toggled(int virtual_key);

void reset_input_for_test();

}  // namespace glim::user
