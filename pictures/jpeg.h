// JPEG loading over libjpeg: the library decodes; this glue picks the scale, stores the
// rows in a picture block, turns the library's fatal errors into a failed load and stops a
// long decode on user input.
#pragma once

#include <cstdio>

#include <jpeglib.h>

#include "platform/api.h"

// The block (rows at 40 + 1024 for an 8-bit result, at 40 for a 24-bit one), or nullptr.
uint8_t* ReadJpegFile(const char* name, int16_t* width, int16_t* height, HWND window);
// The DCT scale denominator, 1, 2, 4 or 8, for a picture of this size as it will be shown.
int16_t ChooseJpegScale(int32_t width, int32_t height);
// The library's fatal-error exit: back to the load's escape point, without a message.
void JpegErrorExit(j_common_ptr record);
