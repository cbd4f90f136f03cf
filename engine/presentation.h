// Turning the current picture into a scaled screen bitmap, with its palette on palette
// displays, and the built-in logo.
#pragma once

#include "platform/api.h"

struct PresentationState {
    HPALETTE palette = 0;
    HPALETTE oldPalette = 0;
    HBITMAP screenBitmaps[2] = {0, 0};
};

extern PresentationState gPresentation;

float FitScale(int16_t width, int16_t height, float fraction);
int16_t MakeScreenBitmap(int16_t slot, int16_t width, int16_t height, HDC memoryDC, HDC windowDC);
HPALETTE MakePicturePalette(int16_t n);
HBITMAP LoadLogo(HDC dc);
void ShowLoadingLogo(HDC windowDC);
