// Reduction of the current 24-bit picture to 8 bits with a 256-entry colour table.
#pragma once

#include "platform/api.h"

// Long work on a picture looks at the show window's queue once per this many pixels, so
// that the user's input ends it about as soon as it ends a long read.
constexpr uint64_t kPixelsPerInputLook = uint64_t(1) << 18;

// Input for `window` (PollUserInput) ends the reduction with 0 and ErrorState 10; the
// picture's pixels may then have been changed. Window 0 reduces without looking.
int16_t ReduceTo256Colors(HWND window = 0);
