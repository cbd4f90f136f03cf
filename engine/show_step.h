// The display engine: one step of the show per call.
#pragma once

#include "platform/api.h"

void ShowStep(HWND window);
// 1 while the running mode waits for timer 100 and a step would do nothing: the idle loop
// may then sleep until the next message instead of stepping.
int16_t ShowWaitsForTimer();
