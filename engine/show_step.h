// The display engine: one step of the show per call.
#pragma once

#include "platform/api.h"

void ShowStep(HWND window);
