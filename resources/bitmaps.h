// The logo bitmaps, embedded by the build.
#pragma once

#include "platform/api.h"

extern const BinaryResource kGlimviewBitmaps[];
extern const int kGlimviewBitmapCount;
