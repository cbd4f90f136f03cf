// The display must show at least 256 colours; exactly 256 makes it a palette display.
#pragma once

#include "platform/api.h"

// 1 when the display has 8 bits or more (noting a palette display); else message 1603 and 0.
int16_t CheckColorDepth(HWND window);
