// The system-modal window: while it exists, keys and the pointer belong to this program.
#pragma once

#include "api.h"

namespace glim::user {

// A window going away: when it was the system-modal one, the program lets input go.
void forget_system_modal(HWND window);

}  // namespace glim::user
