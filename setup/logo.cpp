// The logo's framed, plain, pressed and half-size looks. Each look builds its own pens and
// memory context and deletes them before it returns.
#include "setup/logo.h"

#include "engine/presentation.h"
#include "shell/shell_state.h"

namespace {

const int kHighlightIndex = 231;
const COLORREF kHighlight = RGB(214, 253, 255);
const COLORREF kFrameShadow = RGB(128, 128, 128);
const COLORREF kPressedLine = RGB(86, 217, 255);
const COLORREF kHalfSizeShadow = RGB(64, 64, 64);

// Leaves the current position at the second point, so a LineTo after it continues the same path.
// LineTo does not draw its end point, which is why many ends lie one pixel further.
void Line(HDC dc, int x1, int y1, int x2, int y2) {
    MoveTo(dc, x1, y1);
    LineTo(dc, x2, y2);
}

// The raised frame: highlight on the top and left, shadow on the right and bottom.
void PaintFrame(HDC dc, int16_t x, int16_t y, int16_t w, int16_t h) {
    HPEN highlight = CreatePen(PS_SOLID, 1, LogoHighlightColour());
    HGDIOBJ former = SelectObject(dc, highlight);
    // Two nested corners growing outwards. With x = y = 10, w = 100 and h = 50 the left sides are
    // columns 9 and 8, the top sides rows 9 and 8.
    for (int i = 0; i < 2; ++i) {
        Line(dc, x - 1 - i, y + h + i, x - 1 - i, y - 1 - i);
        LineTo(dc, x + w + i + 1, y - 1 - i);
    }
    HPEN shadow = CreatePen(PS_SOLID, 1, kFrameShadow);
    // The new pen replaces the highlight pen in the context first, because a selected pen must not
    // be deleted.
    SelectObject(dc, shadow);
    DeleteObject(highlight);
    // Three nested corners: in the same example columns 110 to 112 and rows 60 to 62.
    for (int i = 0; i < 3; ++i) {
        Line(dc, x + w + i, y - 1 - i, x + w + i, y + h + i);
        LineTo(dc, x - 2 - i, y + h + i);
    }
    // A shadow line around the highlight, at column x - 3 and row y - 3, closes the frame. The
    // frame thus reaches 3 pixels beyond the picture on each side.
    Line(dc, x - 3, y + h + 2, x - 3, y - 3);
    LineTo(dc, x + w + 3, y - 3);
    Line(dc, x - 3, y - 3, x, y);
    SelectObject(dc, former);
    DeleteObject(shadow);
}

// Half sizes are cut to whole pixels, so a width of 101 is drawn 50 wide.
void PaintHalfSize(HDC dc, HDC memoryDC, int16_t x, int16_t y, int16_t w, int16_t h, DWORD rasterOp) {
    // Leaves out surplus rows and columns; the default mode would combine their pixels bit by bit
    // and spoil the colours.
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, x, y, static_cast<int16_t>(w * 0.5f), static_cast<int16_t>(h * 0.5f), memoryDC, 0, 0, w,
               h, rasterOp);
    HPEN shadow = CreatePen(PS_SOLID, 5, kHalfSizeShadow);
    HGDIOBJ former = SelectObject(dc, shadow);
    // The pen is 5 wide and centred on its path, hence the 2: with y = 10 and h = 100 the line
    // runs at 62 and covers rows 60 to 64, just below the picture.
    int16_t bottom = static_cast<int16_t>(y + h * 0.5f + 2.0f);
    int16_t right = static_cast<int16_t>(x + 2 + w * 0.5f);
    Line(dc, x + 5, bottom, right, bottom);
    LineTo(dc, right, y + 5);
    SelectObject(dc, former);
    DeleteObject(shadow);
}

}  // namespace

// PALETTEINDEX has a meaning only while the logo palette is selected in the context drawn to.
COLORREF LogoHighlightColour() { return gShell.paletteDisplay ? PALETTEINDEX(kHighlightIndex) : kHighlight; }

// FALSE means that no memory context could be made or that the plain copy failed; the half-size
// look does not report a failed stretch.
BOOL PaintLogo(HDC dc, HBITMAP bitmap, int16_t x, int16_t y, DWORD rasterOp, int16_t style) {
    HDC memoryDC = CreateCompatibleDC(dc);
    if (!memoryDC) return FALSE;
    if (gPresentation.palette) {
        SelectPalette(memoryDC, gPresentation.palette, FALSE);
        RealizePalette(memoryDC);
    }
    BITMAP size = {};
    GetObject(bitmap, sizeof size, &size);
    int16_t w = size.bmWidth, h = size.bmHeight;
    if (style == kLogoFramed) PaintFrame(dc, x, y, w, h);
    HGDIOBJ formerBitmap = SelectObject(memoryDC, bitmap);
    BOOL result = TRUE;
    if (style == kLogoHalfSize)
        PaintHalfSize(dc, memoryDC, x, y, w, h, rasterOp);
    else
        result = BitBlt(dc, x, y, w, h, memoryDC, 0, 0, rasterOp);
    // The caller keeps the bitmap, so it must leave the memory context before that is deleted; a
    // bitmap can be selected into only one context at a time.
    if (formerBitmap) SelectObject(memoryDC, formerBitmap);
    if (gPresentation.palette) {
        SelectPalette(memoryDC, gPresentation.oldPalette, FALSE);
        // The caller's context loses the logo palette too; a caller that goes on drawing with it
        // has to select it again.
        SelectPalette(dc, gPresentation.oldPalette, FALSE);
    }
    DeleteDC(memoryDC);
    return result;
}

// Shifts the picture 2 right and 1 down, then draws the sunken edge over the raised frame. The
// width and height are to be the bitmap's own.
void PaintLogoPressed(HDC dc, HBITMAP bitmap, int16_t x, int16_t y, int16_t w, int16_t h) {
    PaintLogo(dc, bitmap, x + 2, y + 1, SRCCOPY, kLogoPlain);
    HPEN light = CreatePen(PS_SOLID, 1, kPressedLine);
    HGDIOBJ former = SelectObject(dc, light);
    Line(dc, x + w, y + h + 1, x - 1, y + h + 1);
    LineTo(dc, x - 1, y - 1);
    LineTo(dc, x + w + 2, y - 1);
    Line(dc, x + w - 2, y, x + w + 2, y);
    Line(dc, x - 1, y + h, x + 4, y + h);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(light);
    // Comes after the picture, because the right side at x + w + 1 lies on the last column of the
    // shifted picture.
    Line(dc, x - 2, y + h + 2, x - 2, y - 2);
    LineTo(dc, x + w + 1, y - 2);
    LineTo(dc, x + w + 1, y + h + 2);
    SelectObject(dc, former);
}

// The control gives only the position; the size comes from the bitmap.
BOOL PaintLogoAtControl(HDC dc, HWND dialog, HBITMAP bitmap, int controlId, int16_t style) {
    RECT rect;
    GetWindowRect(GetDlgItem(dialog, controlId), &rect);
    POINT corner = {rect.left, rect.top};
    ScreenToClient(dialog, &corner);
    return PaintLogo(dc, bitmap, corner.x, corner.y, SRCCOPY, style);
}
