// The cursor: the shape the program set (none hides the real pointer), ShowCursor's counter,
// and WM_SETCURSOR, through which the window under the pointer picks the shape whenever the
// pointer moves or what lies under it changes. Its default handling shows the class cursor,
// so a dialog shows the arrow even while its owner keeps the cursor hidden.
#pragma once

#include "api.h"

namespace glim::user {

// The shape in force (0: none), and whether the real pointer is to be seen.
HCURSOR current_cursor();
bool cursor_shown();

// A mouse message is being taken from the queue: the window under the pointer picks the shape.
void pointer_moved(UINT mouse_message);
// Windows appeared, went, moved or changed state under a pointer that stood still: the window
// now under it picks the shape. Cheap when nothing changed.
void refresh_cursor_shape();

// DefWindowProc's handling of WM_SETCURSOR.
LRESULT default_set_cursor(HWND window, WPARAM wParam, LPARAM lParam);

void reset_cursor_for_test();

}  // namespace glim::user
