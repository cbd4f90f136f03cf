// Access to a dialog's controls by their IDs.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "user/dialogs/dialog_manager.h"

namespace glim::user::dialogs {

const char* param_text(LPARAM param) { return static_cast<const char*>(ParamPointer(param)); }
char* param_buffer(LPARAM param) { return static_cast<char*>(ParamPointer(param)); }
LPARAM text_param(const char* text) { return PointerParam(text); }
// Both halves are signed: a low word of 0xFFFB is x = -5, a point left of the origin.
POINT point_param(LPARAM param) { return POINT{(int16_t)LOWORD(param), (int16_t)HIWORD(param)}; }

LRESULT copy_text_to_buffer(const std::string& text, WPARAM size, LPARAM buffer_param) {
    char* buffer = param_buffer(buffer_param);
    if (!buffer || size == 0) return 0;
    // One byte of size is kept for the terminator. "Cancel" into a size of 5 copies "Canc" and
    // returns 4, the count without the terminator.
    size_t copied = std::min<size_t>(text.size(), (size_t)size - 1);
    std::copy(text.begin(), text.begin() + (long)copied, buffer);
    buffer[copied] = '\0';
    return (LRESULT)copied;
}

std::string window_text(HWND window) {
    LRESULT length = SendMessage(window, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0) return {};
    std::vector<char> buffer((size_t)length + 1, '\0');
    LRESULT copied = SendMessage(window, WM_GETTEXT, (WPARAM)buffer.size(), text_param(buffer.data()));
    if (copied < 0) copied = 0;
    // The length and the text come from two separate messages, so the count returned by the second
    // is held to the length the buffer was made for.
    return std::string(buffer.data(), (size_t)std::min<LRESULT>(copied, length));
}

void notify_parent(HWND control, WORD notification) {
    HWND parent = GetParent(control);
    if (!parent) return;
    SendMessage(parent, WM_COMMAND, (WPARAM)GetDlgCtrlID(control),
                MAKELPARAM(control, notification));
}

void send_command(HWND dialog, int id) {
    // An ID without a control still sends the command, with 0 as the window, so Escape yields
    // IDCANCEL even in a dialog that has no Cancel button.
    SendMessage(dialog, WM_COMMAND, (WPARAM)id, MAKELPARAM(GetDlgItem(dialog, id), BN_CLICKED));
}

}  // namespace glim::user::dialogs

using namespace glim::user::dialogs;

HWND GetDlgItem(HWND dialog, int id) {
    Dialog* d = find_dialog(dialog);
    if (!d) return 0;
    // IDs are compared as signed 16-bit values, so 65535 finds a control whose ID is -1. With
    // duplicate IDs the first one in creation order wins.
    for (HWND control : d->controls)
        if (IsWindow(control) && (int16_t)GetDlgCtrlID(control) == (int16_t)id) return control;
    return 0;
}

int GetDlgCtrlID(HWND control) { return (int)(int16_t)GetWindowLong(control, GWL_ID); }

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    SendDlgItemMessage(dialog, id, WM_SETTEXT, 0, text_param(text ? text : ""));
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Leaves an empty string when no control has this ID, since then no message is sent to fill
    // the buffer.
    buffer[0] = '\0';
    return (int)SendDlgItemMessage(dialog, id, WM_GETTEXT, (WPARAM)size, text_param(buffer));
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The longest result, "-32768", takes seven bytes with its terminator.
    char text[8];
    // Values are 16-bit, as the programs were written for.
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", (int)(int16_t)value);
    else
        std::snprintf(text, sizeof text, "%u", (unsigned)(uint16_t)value);
    SetDlgItemText(dialog, id, text);
}

// Accepts spaces around the digits and, if isSigned, one minus directly before them: " -12 " gives
// -12, but "12x" and "- 12" fail. Failure returns 0, so only `translated` tells it from a real
// zero.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    char text[32];
    if (GetDlgItemText(dialog, id, text, sizeof text) <= 0) return 0;
    const char* p = text;
    while (*p == ' ') ++p;
    bool negative = false;
    if (isSigned && *p == '-') {
        negative = true;
        ++p;
    }
    if (!std::isdigit((unsigned char)*p)) return 0;
    long value = 0;
    while (std::isdigit((unsigned char)*p)) {
        value = value * 10 + (*p++ - '0');
        // Stopping at the first value past 65535 keeps a long run of digits from overflowing
        // `value`.
        if (value > 65535) return 0;
    }
    while (*p == ' ') ++p;
    if (*p) return 0;
    if (negative) value = -value;
    // The signed range can be checked only once the sign is applied: 32768 fails, while -32768
    // passes.
    if (isSigned ? (value < -32768 || value > 32767) : value > 65535) return 0;
    if (translated) *translated = TRUE;
    return (UINT)(int)value;
}

void CheckDlgButton(HWND dialog, int id, UINT check) {
    SendDlgItemMessage(dialog, id, BM_SETCHECK, (WPARAM)check, 0);
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return (UINT)SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0);
}
