// Answers that every control gives alike: the life of its state record, painting between
// BeginPaint and EndPaint, the colours asked of the parent with WM_CTLCOLOR, and the font
// kept from WM_SETFONT.
#pragma once

#include "api.h"
#include "user/dialogs/control_state.h"

namespace glim::user::dialogs {

// The colours a field or list draws its unselected text with.
struct TextColours {
    COLORREF text;  // grey when the control is disabled
    COLORREF back;
};
// True when the control draws a WS_BORDER inside its client area: a child does; the border of
// a popup (a dropped list) is its window frame, outside the client area.
bool draws_own_border(HWND control);
// The background of a field or list: the colours asked of `parent`, the client area filled
// with the brush, and a black border when the control draws its own.
TextColours paint_field_background(HWND control, HWND parent, HDC dc, WORD kind);

// WM_SETFONT: keeps the font in `font` and repaints when lParam asks.
LRESULT keep_control_font(HWND window, HFONT& font, WPARAM wParam, LPARAM lParam);

// What a control's procedure leaves unhandled. The state record starts afresh at WM_NCCREATE
// (a handle number may come back for a new window) and goes at WM_NCDESTROY; WM_ERASEBKGND
// has nothing to do, as the paint covers the whole control; a change of WM_ENABLE repaints; a
// control whose record has a `font` keeps it from WM_SETFONT and gives it to WM_GETFONT.
// The rest goes to DefWindowProc.
template <class State>
LRESULT default_control_procedure(StateMap<State>& states, HWND window, UINT message, WPARAM wParam,
                                  LPARAM lParam) {
    if constexpr (requires(State state) { state.font; }) {
        if (message == WM_SETFONT) return keep_control_font(window, states.of(window).font, wParam, lParam);
        if (message == WM_GETFONT) return states.of(window).font;
    }
    switch (message) {
    case WM_NCCREATE:
    case WM_NCDESTROY:
        states.drop(window);
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// WM_PAINT: `paint` draws the whole client area (no DC, no drawing).
LRESULT paint_control(HWND window, void (*paint)(HWND window, HDC dc));

// The colours a control of `kind` (CTLCOLOR_BTN, ...) starts from: black text on the grey
// face, or on white for fields and lists. Sets them in `dc` and returns the background brush.
HBRUSH default_control_colours(HDC dc, WORD kind);

// Sets the default colours, then lets `parent` (0: none) change them through WM_CTLCOLOR;
// returns the parent's brush, or the default one when it gives none.
HBRUSH ask_control_colours(HWND control, HWND parent, HDC dc, WORD kind);

}  // namespace glim::user::dialogs
