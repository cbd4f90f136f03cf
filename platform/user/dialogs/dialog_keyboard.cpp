// The dialog keyboard: Tab and Shift+Tab through the tab stops, Enter for the default push
// button (or IDOK), Escape as IDCANCEL, and mnemonics: Alt+letter always, a plain letter
// when the focused control does not take characters itself.
#include <cctype>

#include "user/dialogs/dialog_manager.h"

namespace glim::user::dialogs {

namespace {

DWORD style_of(HWND window) { return (DWORD)GetWindowLong(window, GWL_STYLE); }

LRESULT dialog_code(HWND control) { return SendMessage(control, WM_GETDLGCODE, 0, 0); }

// The index of the dialog control that holds `window` (a combo's own edit counts as the
// combo), or -1.
int index_of(const Dialog& d, HWND window) {
    for (size_t i = 0; i < d.controls.size(); ++i)
        if (window && is_within(d.controls[i], window)) return (int)i;
    return -1;
}

bool is_push_button(LRESULT code) { return code & (kPushButton | kDefaultPushButton); }

}  // namespace

bool shift_pressed() { return GetKeyState(VK_SHIFT) < 0; }

bool can_take_focus(HWND control) {
    DWORD style = style_of(control);
    return IsWindow(control) && (style & WS_VISIBLE) && IsWindowEnabled(control);
}

HWND next_tab_stop(Dialog& d, HWND from, bool backward) {
    int count = (int)d.controls.size();
    if (count == 0) return 0;
    int start = index_of(d, from);
    if (start < 0) start = backward ? 0 : count - 1;
    for (int step = 1; step <= count; ++step) {
        int i = backward ? (start - step + 2 * count) % count : (start + step) % count;
        HWND control = d.controls[i];
        if ((style_of(control) & WS_TABSTOP) && can_take_focus(control)) return control;
    }
    return 0;
}

// The next control that can take the focus within the group of `from`: a group starts at a
// control with WS_GROUP and runs to the next one.
HWND next_in_group(Dialog& d, HWND from, bool backward) {
    int count = (int)d.controls.size();
    int at = index_of(d, from);
    if (at < 0) return 0;
    int first = at;
    while (first > 0 && !(style_of(d.controls[first]) & WS_GROUP)) --first;
    int last = at + 1;
    while (last < count && !(style_of(d.controls[last]) & WS_GROUP)) ++last;
    int size = last - first;
    for (int step = 1; step < size; ++step) {
        int offset = (at - first + (backward ? size - step : step)) % size;
        HWND control = d.controls[first + offset];
        if (can_take_focus(control) && !(dialog_code(control) & kStaticCode)) return control;
    }
    return 0;
}

void focus_control(Dialog& d, HWND control) {
    if (!control || !can_take_focus(control)) return;
    SetFocus(control);
    d.saved_focus = control;
    // Entering a field by the keyboard selects its whole text.
    if (dialog_code(control) & kHasSetSel) SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, -1));
}

HWND default_button(Dialog& d) {
    HWND focus = GetFocus();
    if (focus && index_of(d, focus) >= 0 && is_push_button(dialog_code(focus))) return focus;
    for (HWND control : d.controls)
        if (dialog_code(control) & kDefaultPushButton) return control;
    return 0;
}

void press_default_button(Dialog& d) {
    HWND button = default_button(d);
    if (!button) {
        send_command(d.window, IDOK);
        return;
    }
    if (!can_take_focus(button)) return;  // a disabled default button does nothing
    SendMessage(d.window, WM_COMMAND, (WPARAM)GetDlgCtrlID(button),
                MAKELPARAM(button, BN_CLICKED));
}

char mnemonic_of(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return (char)std::tolower((unsigned char)text[i + 1]);
    }
    return 0;
}

bool activate_mnemonic(Dialog& d, char letter) {
    letter = (char)std::tolower((unsigned char)letter);
    if (!std::isalnum((unsigned char)letter)) return false;
    int count = (int)d.controls.size();
    int start = index_of(d, GetFocus());
    for (int step = 1; step <= count; ++step) {
        int i = (start + step + count) % count;
        HWND control = d.controls[i];
        LRESULT code = dialog_code(control);
        if (code & kWantChars) continue;  // fields: their text is content, not a label
        if ((code & kStaticCode) && (style_of(control) & SS_NOPREFIX) && !(code & kButtonCode))
            continue;
        if (!can_take_focus(control) || mnemonic_of(window_text(control)) != letter) continue;
        if (code & kStaticCode) {
            // A label hands the focus to the next control that can take it.
            for (int k = 1; k < count; ++k) {
                HWND next = d.controls[(i + k) % count];
                if (!(dialog_code(next) & kStaticCode) && can_take_focus(next)) {
                    focus_control(d, next);
                    return true;
                }
            }
            return true;
        }
        if (!is_push_button(code)) focus_control(d, control);
        SendMessage(control, kButtonClick, 0, 0);
        return true;
    }
    return false;
}

}  // namespace glim::user::dialogs

using namespace glim::user::dialogs;

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    Dialog* d = find_dialog(dialog);
    if (!d || !msg || !is_within(dialog, msg->hwnd)) return FALSE;
    LRESULT code = msg->hwnd != dialog ? SendMessage(msg->hwnd, WM_GETDLGCODE, 0, 0) : 0;
    switch (msg->message) {
    case WM_KEYDOWN:
        if (code & kWantAllKeys) break;
        if (msg->wParam == VK_TAB && !(code & kWantTab)) {
            focus_control(*d, next_tab_stop(*d, GetFocus(), shift_pressed()));
            return TRUE;
        }
        if (msg->wParam == VK_RETURN) {
            press_default_button(*d);
            return TRUE;
        }
        if (msg->wParam == VK_ESCAPE) {
            send_command(dialog, IDCANCEL);
            return TRUE;
        }
        if (!(code & kWantArrows) && msg->wParam >= VK_LEFT && msg->wParam <= VK_DOWN) {
            bool backward = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
            focus_control(*d, next_in_group(*d, GetFocus(), backward));
            return TRUE;
        }
        break;
    case WM_CHAR:
        if (code & (kWantChars | kWantAllKeys)) break;
        if (activate_mnemonic(*d, (char)msg->wParam)) return TRUE;
        break;
    case WM_SYSCHAR:
        if (activate_mnemonic(*d, (char)msg->wParam)) return TRUE;
        break;
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}
