// The BUTTON class: push buttons (the dialog's default one drawn with a heavy border), check
// boxes (auto or not), group boxes. A click is a press and a release inside the button, or
// Space; it reaches the parent as WM_COMMAND with BN_CLICKED.
#include <algorithm>

#include "user/dialogs/control_messages.h"
#include "user/dialogs/control_paint.h"
#include "user/dialogs/control_state.h"
#include "user/dialogs/controls.h"
#include "user/dialogs/dialog_manager.h"

namespace glim::user::dialogs {

namespace {

// What the class remembers for each button window. Flags for mouse and keyboard are separate
// because each kind of press is ended by its own release.
struct ButtonState {
    HFONT font = 0;
    // Zero is clear, anything else is drawn as chosen. An automatic check box toggles between 0
    // and 1; BM_SETCHECK stores what it is given.
    UINT check = 0;
    bool pressed = false;   // drawn pushed in
    bool tracking = false;  // the mouse went down on it and is captured
    // Space went down here. A release without it does nothing, so a key pressed in another control
    // cannot click this one.
    bool space_down = false;
};

StateMap<ButtonState>& states() {
    static StateMap<ButtonState> map;
    return map;
}

// The low four style bits hold one number, not flags, so kinds are compared with == and not tested
// with &.
DWORD kind_of(HWND window) { return (DWORD)GetWindowLong(window, GWL_STYLE) & 0x0F; }
bool is_check(DWORD kind) { return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_RADIOBUTTON; }

// Inside a dialog the dialog decides which button is the default, whatever the style says; the
// style counts only for a button with another kind of parent.
bool shows_as_default(HWND window) {
    if (Dialog* d = find_dialog(GetParent(window))) return default_button(*d) == window;
    return kind_of(window) == BS_DEFPUSHBUTTON;
}

// The default look follows the focus, so every push button may need a repaint.
void refresh_push_buttons(HWND window) {
    Dialog* d = find_dialog(GetParent(window));
    if (!d) {
        InvalidateRect(window, nullptr, FALSE);
        return;
    }
    // Each control is asked for its dialog code. Check boxes and group boxes answer without the
    // push button flags, so they are not redrawn.
    for (HWND control : d->controls)
        if (SendMessage(control, WM_GETDLGCODE, 0, 0) & (kPushButton | kDefaultPushButton))
            InvalidateRect(control, nullptr, FALSE);
}

HBRUSH background(HWND window, HDC dc) {
    return ask_control_colours(window, GetParent(window), dc, CTLCOLOR_BTN);
}

void draw_label(HWND window, HDC dc, RECT rect, UINT format, bool focus_mark) {
    ButtonState& state = states().of(window);
    std::string text = window_text(window);
    HFONT former = paint::use_font(dc, state.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, IsWindowEnabled(window) ? paint::kText : paint::kGreyText);
    DrawText(dc, text.c_str(), (int)text.size(), &rect, format);
    if (focus_mark && !text.empty()) {
        // DT_CALCRECT writes the text's size into the rectangle, so a copy is measured and the
        // label's own rectangle stays whole.
        RECT measured = rect;
        DrawText(dc, text.c_str(), (int)text.size(), &measured, format | DT_CALCRECT);
        int width = measured.right - measured.left, height = measured.bottom - measured.top;
        RECT mark = rect;
        // Centred text is located by hand: in a rectangle from 0 to 50, text 20 wide gives a mark
        // from 15 to 35, then 13 to 37 once inflated.
        if (format & DT_CENTER) {
            mark.left = (int16_t)(rect.left + (rect.right - rect.left - width) / 2);
        }
        mark.right = (int16_t)(mark.left + width);
        mark.top = (int16_t)(rect.top + (rect.bottom - rect.top - height) / 2);
        mark.bottom = (int16_t)(mark.top + height);
        InflateRect(&mark, 2, 1);
        // The inflated mark may reach past the label, as left-aligned text does on its left side,
        // so it is cut back to it.
        IntersectRect(&mark, &mark, &rect);
        paint::focus_rect(dc, mark);
    }
    SelectObject(dc, former);
}

// Paints from the outside in, shrinking r after each ring. The parent's background goes down first
// because the cut corners let it show.
void paint_push(HWND window, HDC dc, const RECT& client) {
    ButtonState& state = states().of(window);
    paint::fill(dc, client, background(window, dc));
    RECT r = client;
    // Black outline with its corners cut, heavier for the default button.
    paint::fill(dc, r.left + 1, r.top, r.right - 1, r.top + 1, paint::black_brush());
    paint::fill(dc, r.left + 1, r.bottom - 1, r.right - 1, r.bottom, paint::black_brush());
    paint::fill(dc, r.left, r.top + 1, r.left + 1, r.bottom - 1, paint::black_brush());
    paint::fill(dc, r.right - 1, r.top + 1, r.right, r.bottom - 1, paint::black_brush());
    InflateRect(&r, -1, -1);
    // The second black ring takes one more pixel on each side, so the face of the default button
    // is smaller by that much.
    if (shows_as_default(window)) {
        paint::frame(dc, r, paint::black_brush());
        InflateRect(&r, -1, -1);
    }
    paint::fill(dc, r, paint::face_brush());
    RECT label = r;
    // Pushed in, the shadow lies along the top and left and the label moves one pixel right and
    // down; otherwise the shadow lies along the bottom and right, inside the bevel.
    if (state.pressed) {
        paint::fill(dc, r.left, r.top, r.right, r.top + 1, paint::shadow_brush());
        paint::fill(dc, r.left, r.top, r.left + 1, r.bottom, paint::shadow_brush());
        OffsetRect(&label, 1, 1);
    } else {
        paint::bevel(dc, r, true, 1);
        RECT inner = r;
        InflateRect(&inner, -1, -1);
        paint::fill(dc, inner.left, inner.bottom - 1, inner.right, inner.bottom, paint::shadow_brush());
        paint::fill(dc, inner.right - 1, inner.top, inner.right, inner.bottom, paint::shadow_brush());
    }
    InflateRect(&label, -2, -2);
    draw_label(window, dc, label, DT_CENTER | DT_VCENTER | DT_SINGLELINE, GetFocus() == window);
}

void paint_check_square(HWND window, HDC dc, const RECT& square);

void paint_check(HWND window, HDC dc, const RECT& client) {
    ButtonState& state = states().of(window);
    paint::fill(dc, client, background(window, dc));
    int height = client.bottom - client.top;
    // The mark is 13 pixels, or less in a low control, and centred in height: a height of 20 puts
    // it 3 below the top, a height of 9 shrinks it to 9.
    int box = std::min(13, height);
    int top = client.top + (height - box) / 2;
    RECT square{client.left, (int16_t)top, (int16_t)(client.left + box), (int16_t)(top + box)};
    if (kind_of(window) == BS_RADIOBUTTON) {
        // A round button with a dot when chosen.
        HGDIOBJ pen = SelectObject(dc, GetStockObject(IsWindowEnabled(window) ? BLACK_PEN : WHITE_PEN));
        HGDIOBJ brush = SelectObject(dc, state.pressed ? paint::face_brush() : paint::white_brush());
        Ellipse(dc, square.left, square.top, square.right, square.bottom);
        if (state.check) {
            // The former brush is not saved here: the variable above still holds the one the DC
            // came with, and that is the one to put back.
            SelectObject(dc, paint::black_brush());
            Ellipse(dc, square.left + 3, square.top + 3, square.right - 3, square.bottom - 3);
        }
        SelectObject(dc, brush);
        SelectObject(dc, pen);
    } else {
        paint_check_square(window, dc, square);
    }
    RECT label = client;
    label.left = (int16_t)(client.left + box + 4);
    draw_label(window, dc, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE, GetFocus() == window);
}

void paint_check_square(HWND window, HDC dc, const RECT& square) {
    ButtonState& state = states().of(window);
    int box = square.right - square.left;
    paint::fill(dc, square, state.pressed ? paint::face_brush() : paint::white_brush());
    paint::frame(dc, square, IsWindowEnabled(window) ? paint::black_brush() : paint::shadow_brush());
    // Each pass fills one pixel on both diagonals. With a box of 13, i runs from 1 to 11, the
    // pixels lie at columns i and 12 - i, and they meet at 6.
    if (state.check) {
        HBRUSH mark = IsWindowEnabled(window) ? paint::black_brush() : paint::shadow_brush();
        // The cross of a Windows 3.1 check box, corner to corner inside the frame.
        for (int i = 1; i < box - 1; ++i) {
            paint::fill(dc, square.left + i, square.top + i, square.left + i + 1, square.top + i + 1, mark);
            paint::fill(dc, square.right - 1 - i, square.top + i, square.right - i, square.top + i + 1, mark);
        }
    }
}

// Draws the frame first and the label over it. The frame's top edge runs through the middle of the
// text, and a strip of background is filled behind the text to break the line there.
void paint_group(HWND window, HDC dc, const RECT& client) {
    ButtonState& state = states().of(window);
    HBRUSH brush = background(window, dc);
    std::string text = window_text(window);
    HFONT former = paint::use_font(dc, state.font);
    int text_height = paint::line_height(state.font);
    // With a text height of 16 the line lies 8 pixels below the top of the client area.
    int line = client.top + text_height / 2;
    RECT box{client.left, (int16_t)line, client.right, client.bottom};
    // An etched frame: dark grey with a white line beside it.
    RECT outer = box;
    // The dark frame gives up the last column and row, which leaves room for the white lines at
    // the right and bottom.
    outer.right = (int16_t)(outer.right - 1);
    outer.bottom = (int16_t)(outer.bottom - 1);
    paint::frame(dc, outer, paint::shadow_brush());
    RECT inner = box;
    inner.left = (int16_t)(inner.left + 1);
    inner.top = (int16_t)(inner.top + 1);
    paint::fill(dc, inner.left, inner.top, inner.right - 1, inner.top + 1, paint::white_brush());
    paint::fill(dc, inner.left, inner.top, inner.left + 1, inner.bottom - 1, paint::white_brush());
    paint::fill(dc, inner.left - 1, inner.bottom - 1, inner.right, inner.bottom, paint::white_brush());
    paint::fill(dc, inner.right - 1, inner.top - 1, inner.right, inner.bottom, paint::white_brush());
    if (!text.empty()) {
        RECT label{(int16_t)(client.left + 8), client.top, client.right, (int16_t)(client.top + text_height)};
        RECT measured = label;
        DrawText(dc, text.c_str(), (int)text.size(), &measured, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
        measured.left = (int16_t)(measured.left - 2);
        // The gap reaches two pixels past the text on each side, but a long label stops one pixel
        // short of the right edge.
        measured.right = (int16_t)std::min<int>(measured.right + 2, client.right - 1);
        paint::fill(dc, measured, brush);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, IsWindowEnabled(window) ? paint::kText : paint::kGreyText);
        DrawText(dc, text.c_str(), (int)text.size(), &label, DT_LEFT | DT_SINGLELINE);
    }
    SelectObject(dc, former);
}

void paint_button(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    DWORD kind = kind_of(window);
    if (kind == BS_GROUPBOX)
        paint_group(window, dc, client);
    else if (is_check(kind))
        paint_check(window, dc, client);
    else
        paint_push(window, dc, client);
}

// The one way to a click, shared by mouse, Space and kButtonClick. Only BS_AUTOCHECKBOX changes
// its own mark; for the other kinds that is left to a BM_SETCHECK.
void click(HWND window) {
    if (!IsWindowEnabled(window)) return;
    ButtonState& state = states().of(window);
    if (kind_of(window) == BS_AUTOCHECKBOX) {
        state.check = state.check ? 0 : 1;
        InvalidateRect(window, nullptr, FALSE);
    }
    // Comes last: the parent then reads the new check state, and nothing here uses the button
    // afterwards, should the parent destroy it while handling the message.
    notify_parent(window, BN_CLICKED);
}

void set_pressed(HWND window, bool pressed) {
    ButtonState& state = states().of(window);
    // Mouse moves call this again and again while tracking; without this test each would cause a
    // repaint.
    if (state.pressed == pressed) return;
    state.pressed = pressed;
    InvalidateRect(window, nullptr, FALSE);
}

bool inside(HWND window, LPARAM point) {
    RECT client;
    GetClientRect(window, &client);
    return PtInRect(&client, point_param(point));
}

// Read from the style at each call, so the answer follows a BM_SETSTYLE. A group box answers as a
// static does, being nothing to press.
LRESULT dialog_code_of(HWND window) {
    DWORD kind = kind_of(window);
    if (kind == BS_GROUPBOX) return kStaticCode;
    if (kind == BS_DEFPUSHBUTTON) return kButtonCode | kDefaultPushButton;
    if (kind == BS_PUSHBUTTON) return kButtonCode | kPushButton;
    return kButtonCode;
}

void on_button_down(HWND window) {
    if (kind_of(window) == BS_GROUPBOX || !IsWindowEnabled(window)) return;
    ButtonState& state = states().of(window);
    // With the capture, moves and the release arrive here even when the pointer has left the
    // button. Tracking is set before the focus changes hands, so messages sent by that change find
    // the press already recorded.
    SetCapture(window);
    state.tracking = true;
    if (GetFocus() != window) SetFocus(window);
    set_pressed(window, true);
}

void on_button_up(HWND window, LPARAM point) {
    ButtonState& state = states().of(window);
    if (!state.tracking) return;
    state.tracking = false;
    ReleaseCapture();
    // Saved before the next line clears it. A click needs both the pushed look and a release
    // inside, so sliding off before letting go cancels it.
    bool was_pressed = state.pressed;
    set_pressed(window, false);
    if (was_pressed && inside(window, point)) click(window);
}

}  // namespace

LRESULT button_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        return paint_control(window, paint_button);
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click. Treated as a plain press, it
    // makes two fast clicks count twice.
    case WM_LBUTTONDBLCLK:
        on_button_down(window);
        return 0;
    case WM_MOUSEMOVE:
        // While tracked, the button pops out when the pointer leaves it and goes in again when it
        // returns.
        if (states().of(window).tracking) set_pressed(window, inside(window, lParam));
        return 0;
    case WM_LBUTTONUP:
        on_button_up(window, lParam);
        return 0;
    case WM_KEYDOWN:
        // Auto-repeat sends this many times; the repeats change nothing, as the button is already
        // pressed.
        if (wParam == VK_SPACE && IsWindowEnabled(window) && kind_of(window) != BS_GROUPBOX) {
            states().of(window).space_down = true;
            set_pressed(window, true);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && states().of(window).space_down) {
            states().of(window).space_down = false;
            set_pressed(window, false);
            click(window);
        }
        return 0;
    // Clicks at once, without the pressed look; a disabled button ignores it.
    case kButtonClick:
        click(window);
        return 0;
    case WM_SETFOCUS:
        refresh_push_buttons(window);
        return 0;
    case WM_KILLFOCUS: {
        ButtonState& state = states().of(window);
        // Losing the focus abandons a press made with Space, so its release will not click. A
        // press by mouse stays, since it is tied to the capture and ended by the button's release.
        state.space_down = false;
        if (!state.tracking) set_pressed(window, false);
        refresh_push_buttons(window);
        return 0;
    }
    case BM_GETCHECK:
        return states().of(window).check;
    case BM_SETCHECK:
        states().of(window).check = wParam;
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case BM_GETSTATE: {
        ButtonState& state = states().of(window);
        // The check value takes the low bits, 4 is pushed and 8 is focused: a checked box with the
        // focus returns 1 | 8, that is 9.
        return state.check | (state.pressed ? 4 : 0) | (GetFocus() == window ? 8 : 0);
    }
    case BM_SETSTATE:
        set_pressed(window, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        DWORD style = (DWORD)GetWindowLong(window, GWL_STYLE);
        // Replaces the kind alone and keeps the rest: 0x50010000 with wParam 1 becomes 0x50010001.
        SetWindowLong(window, GWL_STYLE, (LONG)((style & ~0x0FUL) | (wParam & 0x0F)));
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    case WM_GETDLGCODE:
        return dialog_code_of(window);
    case WM_SETTEXT: {
        // The new text must be stored before the repaint is asked for, as painting reads it back
        // from the window.
        LRESULT result = DefWindowProc(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, FALSE);
        return result;
    }
    }
    return default_control_procedure(states(), window, message, wParam, lParam);
}

}  // namespace glim::user::dialogs
