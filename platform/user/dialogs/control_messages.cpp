#include "user/dialogs/control_messages.h"

#include "user/dialogs/control_paint.h"

namespace glim::user::dialogs {

LRESULT paint_control(HWND window, void (*paint)(HWND window, HDC dc)) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (dc) paint(window, dc);
    EndPaint(window, &ps);
    return 0;
}

HBRUSH default_control_colours(HDC dc, WORD kind) {
    bool field = kind == CTLCOLOR_EDIT || kind == CTLCOLOR_LISTBOX;
    SetBkColor(dc, field ? paint::kHighlight : paint::kFace);
    SetTextColor(dc, paint::kText);
    return field ? paint::white_brush() : paint::face_brush();
}

HBRUSH ask_control_colours(HWND control, HWND parent, HDC dc, WORD kind) {
    // Must come before WM_CTLCOLOR is sent: a parent that sets just one colour, or none, leaves
    // the other defaults standing.
    HBRUSH fallback = default_control_colours(dc, kind);
    HBRUSH brush = parent ? (HBRUSH)SendMessage(parent, WM_CTLCOLOR, dc, MAKELPARAM(control, kind)) : 0;
    return brush ? brush : fallback;
}

TextColours paint_field_background(HWND control, HWND parent, HDC dc, WORD kind) {
    RECT client;
    GetClientRect(control, &client);
    HBRUSH brush = ask_control_colours(control, parent, dc, kind);
    TextColours colours{IsWindowEnabled(control) ? GetTextColor(dc) : paint::kGreyText, GetBkColor(dc)};
    paint::fill(dc, client, brush);
    if (draws_own_border(control)) paint::frame(dc, client, paint::black_brush());
    return colours;
}

bool draws_own_border(HWND control) {
    DWORD style = (DWORD)GetWindowLong(control, GWL_STYLE);
    return (style & WS_BORDER) && (style & WS_CHILD);
}

LRESULT keep_control_font(HWND window, HFONT& font, WPARAM wParam, LPARAM lParam) {
    font = (HFONT)wParam;
    if (LOWORD(lParam)) InvalidateRect(window, nullptr, FALSE);
    return 0;
}

}  // namespace glim::user::dialogs
