/*
 * Draws rectangles, bevels, arrows and focus outlines, and measures text for controls. Frames,
 * bevels and arrows are built from the fill that takes four edges, which treats right and bottom
 * as exclusive and skips empty areas. The measuring functions borrow the screen DC and put its
 * former font back before releasing it.
 */
#include "user/dialogs/control_paint.h"

#include <algorithm>

namespace glim::user::dialogs::paint {

HBRUSH face_brush() { return (HBRUSH)GetStockObject(LTGRAY_BRUSH); }
HBRUSH shadow_brush() { return (HBRUSH)GetStockObject(GRAY_BRUSH); }
HBRUSH white_brush() { return (HBRUSH)GetStockObject(WHITE_BRUSH); }
HBRUSH black_brush() { return (HBRUSH)GetStockObject(BLACK_BRUSH); }

void fill(HDC dc, int left, int top, int right, int bottom, HBRUSH brush) {
    if (right <= left || bottom <= top) return;
    // Narrows the int arithmetic of the callers to 16 bits, so edges must lie between -32768 and
    // 32767.
    RECT r{(int16_t)left, (int16_t)top, (int16_t)right, (int16_t)bottom};
    FillRect(dc, &r, brush);
}

void fill(HDC dc, const RECT& rect, HBRUSH brush) {
    fill(dc, rect.left, rect.top, rect.right, rect.bottom, brush);
}

void frame(HDC dc, const RECT& r, HBRUSH brush) {
    fill(dc, r.left, r.top, r.right, r.top + 1, brush);
    fill(dc, r.left, r.bottom - 1, r.right, r.bottom, brush);
    fill(dc, r.left, r.top, r.left + 1, r.bottom, brush);
    fill(dc, r.right - 1, r.top, r.right, r.bottom, brush);
}

void bevel(HDC dc, const RECT& r, bool raised, int depth) {
    HBRUSH light = raised ? white_brush() : shadow_brush();
    HBRUSH dark = raised ? shadow_brush() : white_brush();
    for (int i = 0; i < depth; ++i) {
        // Each pass draws a ring one pixel further in. For a 10 by 10 rectangle at 0,0 the first
        // light strips cover 0 to 8 of row 0 and column 0, while the dark ones cover all of row 9
        // and column 9, so the top right and bottom left corners are dark.
        fill(dc, r.left + i, r.top + i, r.right - i - 1, r.top + i + 1, light);
        fill(dc, r.left + i, r.top + i, r.left + i + 1, r.bottom - i - 1, light);
        fill(dc, r.left + i, r.bottom - i - 1, r.right - i, r.bottom - i, dark);
        fill(dc, r.right - i - 1, r.top + i, r.right - i, r.bottom - i, dark);
    }
}

void focus_rect(HDC dc, const RECT& r) {
    if (r.right - r.left < 2 || r.bottom - r.top < 2) return;
    // Every other pixel, as the dotted rectangle of Windows 3.1.
    for (int x = r.left; x < r.right; x += 2) {
        SetPixel(dc, x, r.top, kText);
        SetPixel(dc, x, r.bottom - 1, kText);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        SetPixel(dc, r.left, y, kText);
        SetPixel(dc, r.right - 1, y, kText);
    }
}

void selection_fill(HDC dc, const RECT& rect) {
    HBRUSH navy = CreateSolidBrush(kSelection);
    FillRect(dc, &rect, navy);
    DeleteObject(navy);
}

void arrow(HDC dc, const RECT& r, Arrow direction, bool enabled) {
    int w = r.right - r.left, h = r.bottom - r.top;
    int size = std::max(2, std::min(w, h) / 4);  // half the base of the triangle
    int cx = r.left + w / 2, cy = r.top + h / 2;
    HBRUSH brush = enabled ? black_brush() : shadow_brush();
    // Row or column i is 2i + 1 pixels long, starting at the tip. In a 16 by 16 rectangle size is
    // 4 and the centre 8,8, so an up arrow runs from one pixel in row 6 to seven in row 9.
    for (int i = 0; i < size; ++i) {
        switch (direction) {
        case Arrow::Up:
            fill(dc, cx - i, cy - size / 2 + i, cx + i + 1, cy - size / 2 + i + 1, brush);
            break;
        case Arrow::Down:
            fill(dc, cx - i, cy + size / 2 - i, cx + i + 1, cy + size / 2 - i + 1, brush);
            break;
        case Arrow::Left:
            fill(dc, cx - size / 2 + i, cy - i, cx - size / 2 + i + 1, cy + i + 1, brush);
            break;
        case Arrow::Right:
            fill(dc, cx + size / 2 - i, cy - i, cx + size / 2 - i + 1, cy + i + 1, brush);
            break;
        }
    }
}

HFONT use_font(HDC dc, HFONT font) {
    if (!font) font = (HFONT)GetStockObject(SYSTEM_FONT);
    return (HFONT)SelectObject(dc, font);
}

int line_height(HFONT font) {
    HDC dc = GetDC(0);
    HFONT former = use_font(dc, font);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, former);
    ReleaseDC(0, dc);
    // The metrics start zeroed, so a failed GetTextMetrics gives 16 here and not a zero height.
    return metrics.tmHeight > 0 ? metrics.tmHeight : 16;
}

int text_width(HFONT font, const std::string& text) {
    HDC dc = GetDC(0);
    HFONT former = use_font(dc, font);
    DWORD extent = GetTextExtent(dc, text.c_str(), (int)text.size());
    SelectObject(dc, former);
    ReleaseDC(0, dc);
    return LOWORD(extent);
}

}  // namespace glim::user::dialogs::paint
