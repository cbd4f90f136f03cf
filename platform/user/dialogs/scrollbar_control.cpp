// The SCROLLBAR class (SBS_HORZ, SBS_VERT): arrows, page areas and the thumb with the mouse,
// arrow keys, PgUp/PgDn, Home/End with the keyboard. Every action reaches the parent as
// WM_HSCROLL or WM_VSCROLL with the scroll code in wParam and MAKELONG(position, bar) in
// lParam; the parent moves the bar with SetScrollPos.
#include "user/dialogs/control_messages.h"
#include "user/dialogs/control_state.h"
#include "user/dialogs/controls.h"
#include "user/dialogs/dialog_manager.h"
#include "user/dialogs/scroll_model.h"

namespace glim::user::dialogs {

namespace {

struct ScrollBarState {
    ScrollBarState() { model.maximum = 0; }  // a control starts with an empty range
    ScrollModel model;
    int key_code = -1;  // the scroll code of a held key, ended by SB_ENDSCROLL on release
};

StateMap<ScrollBarState>& states() {
    static StateMap<ScrollBarState> map;
    return map;
}

ScrollModel& model_of(HWND window) {
    ScrollModel& model = states().of(window).model;
    GetClientRect(window, &model.area);
    model.vertical = (GetWindowLong(window, GWL_STYLE) & SBS_VERT) != 0;
    model.enabled = IsWindowEnabled(window);
    return model;
}

ScrollModel::Sender sender_for(HWND window) {
    return [window](int code, int position) {
        HWND parent = GetParent(window);
        UINT message = (GetWindowLong(window, GWL_STYLE) & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
        if (parent) SendMessage(parent, message, (WPARAM)code, MAKELPARAM(position, window));
        if (IsWindow(window)) InvalidateRect(window, nullptr, FALSE);
    };
}

void paint_bar(HWND window, HDC dc) { model_of(window).paint(dc, GetFocus() == window); }

int key_code(WPARAM key) {
    switch (key) {
    case VK_LEFT:
    case VK_UP: return SB_LINEUP;
    case VK_RIGHT:
    case VK_DOWN: return SB_LINEDOWN;
    case VK_PRIOR: return SB_PAGEUP;
    case VK_NEXT: return SB_PAGEDOWN;
    case VK_HOME: return SB_TOP;
    case VK_END: return SB_BOTTOM;
    default: return -1;
    }
}

void on_key_down(HWND window, WPARAM key) {
    int code = key_code(key);
    ScrollModel& model = model_of(window);
    if (code < 0 || !model.enabled) return;
    states().of(window).key_code = code;
    sender_for(window)(code, model.position);
}

void on_key_up(HWND window, WPARAM key) {
    ScrollBarState& state = states().of(window);
    if (state.key_code < 0 || key_code(key) < 0) return;
    state.key_code = -1;
    sender_for(window)(SB_ENDSCROLL, state.model.position);
}

}  // namespace

LRESULT scrollbar_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        states().of(window);  // made now, so that SetScrollRange finds the control at once
        return 0;
    case WM_PAINT:
        return paint_control(window, paint_bar);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!IsWindowEnabled(window)) return 0;
        if ((GetWindowLong(window, GWL_STYLE) & WS_TABSTOP) && GetFocus() != window) SetFocus(window);
        model_of(window).mouse_down(window, point_param(lParam), sender_for(window));
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_MOUSEMOVE:
        model_of(window).mouse_move(point_param(lParam), sender_for(window));
        return 0;
    case WM_LBUTTONUP:
        model_of(window).mouse_up(window, sender_for(window));
        return 0;
    case WM_TIMER:
        if (wParam == ScrollModel::kRepeatTimer) model_of(window).repeat(window, sender_for(window));
        return 0;
    case WM_KEYDOWN:
        on_key_down(window, wParam);
        return 0;
    case WM_KEYUP:
        on_key_up(window, wParam);
        return 0;
    case WM_GETDLGCODE:
        return kWantArrows;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    return default_control_procedure(states(), window, message, wParam, lParam);
}

}  // namespace glim::user::dialogs

using namespace glim::user::dialogs;

namespace {

// Only scroll-bar controls carry a bar of their own that programs can set.
ScrollModel* control_model(HWND window, int bar) {
    if (bar != SB_CTL) return nullptr;
    ScrollBarState* state = states().find(window);
    return state && IsWindow(window) ? &state->model : nullptr;
}

}  // namespace

int SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
    ScrollModel* model = control_model(window, bar);
    if (!model) return 0;
    int former = model->set_position(position);
    if (redraw) InvalidateRect(window, nullptr, FALSE);
    return former;
}

int GetScrollPos(HWND window, int bar) {
    ScrollModel* model = control_model(window, bar);
    return model ? model->position : 0;
}

void SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw) {
    ScrollModel* model = control_model(window, bar);
    if (!model) return;
    model->set_range(minimum, maximum);
    if (redraw) InvalidateRect(window, nullptr, FALSE);
}

void GetScrollRange(HWND window, int bar, int* minimum, int* maximum) {
    ScrollModel* model = control_model(window, bar);
    if (minimum) *minimum = model ? model->minimum : 0;
    if (maximum) *maximum = model ? model->maximum : 0;
}
