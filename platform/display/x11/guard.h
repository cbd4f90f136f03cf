// Our own Xlib error handlers, put in before SDL starts and again after it has put in its
// own: SDL's error handler calls Xlib from inside Xlib (which can deadlock once the window is
// gone), and Xlib's default I/O error handler calls exit() from the middle of a present, so
// that static destructors then call SDL on a dead connection.
#pragma once

namespace glim::display {

// An error about the watched window (it was destroyed) ends the run as SIGTERM would, or,
// for a window that is replaced when lost, is noted for the backend; other errors are
// reported once and ignored. A lost connection ends the process at once, with a
// message and status 1, without running destructors that would touch the display.
void install_x11_handlers();

// Once the run ends (a signal, the backend closing), errors about what the window's owner
// has already destroyed are expected and no longer reported.
void silence_x11_errors();

// The window the show draws into (0: none). Its loss ends the run unless `replaceable`.
void watch_x11_window(unsigned long window, bool replaceable = false);
// True once the watched window is known to be gone, and the run is to end.
bool x11_window_gone();
// The watched window is gone: the run ends, or, when it is replaceable, the loss is noted.
void note_x11_window_gone();
// True, once, when a replaceable watched window has been lost since last asked.
bool take_x11_window_lost();

// The root window of the default screen of $DISPLAY; 0 when the display cannot be opened.
unsigned long x11_root_window();

}  // namespace glim::display
