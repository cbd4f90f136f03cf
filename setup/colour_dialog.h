// The background colour dialog: three bars for red, green and blue, their numbers and a
// sample of the colour.
#pragma once

#include "platform/api.h"

void ChooseBackgroundColor(HWND owner);
