// The product logo in its three looks, and the About box that shows it at half size.
#pragma once

#include "platform/api.h"

enum : int16_t { kLogoFramed = 1, kLogoPlain = 2, kLogoHalfSize = 3 };

// RGB(214,253,255), or its entry 231 of the logo palette on a palette display.
COLORREF LogoHighlightColour();

BOOL PaintLogo(HDC dc, HBITMAP bitmap, int16_t x, int16_t y, DWORD rasterOp, int16_t style);
void PaintLogoPressed(HDC dc, HBITMAP bitmap, int16_t x, int16_t y, int16_t w, int16_t h);
// The logo at the top left corner of a marking control, framed unless told otherwise.
BOOL PaintLogoAtControl(HDC dc, HWND dialog, HBITMAP bitmap, int controlId, int16_t style = kLogoFramed);
void ShowAbout(HWND owner);
