// The frame and caption around a window's client area, drawn by the window manager as
// Windows 3.1 draws them: a black border, a grey dialog or sizing frame, a caption bar that
// is dark blue with white text while the window is active and white otherwise.
#pragma once

#include "api.h"

namespace glim::user {

// Whether the window's style gives it anything outside its client area (top-level windows
// only: child windows draw their borders themselves).
bool has_frame(DWORD style);
// Marks the frame for drawing at the next look at the queue (or UpdateWindow).
void frame_changed(HWND window);
// Draws every visible frame marked since they were last drawn.
void draw_pending_frames();
void draw_frame_now(HWND window);
void reset_frames_for_test();

}  // namespace glim::user
