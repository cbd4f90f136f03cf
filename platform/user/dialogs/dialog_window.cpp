// The dialog window class: the program's dialog procedure sees each message first; what it
// leaves unhandled gets the default dialog handling (grey background and control colours,
// Close as IDCANCEL, the focus kept across activation).
#include "user/dialogs/control_messages.h"
#include "user/dialogs/controls.h"
#include "user/dialogs/dialog_manager.h"

namespace glim::user::dialogs {

namespace {

// Called on deactivation. If the focus is on the dialog window itself or outside it, the earlier
// saved_focus stays, so a remembered control is not lost.
void remember_focus(Dialog& d) {
    HWND focus = GetFocus();
    if (focus && focus != d.window && is_within(d.window, focus)) d.saved_focus = focus;
}

void restore_focus(Dialog& d) {
    HWND target = d.saved_focus;
    // The saved control may have been destroyed or become unable to take the focus since it was
    // remembered; the tab order then supplies a replacement.
    if (!target || !IsWindow(target) || !can_take_focus(target))
        target = next_tab_stop(d, 0, false);
    if (target && GetFocus() != target) SetFocus(target);
}

LRESULT default_handling(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* d = find_dialog(window);
    switch (message) {
    case WM_CTLCOLOR:
        return default_control_colours((HDC)wParam, HIWORD(lParam));
    case WM_CLOSE:
        // Posted rather than sent, so the dialog procedure gets the cancel command from the
        // message queue after WM_CLOSE has returned. The handle is 0 in a dialog without a cancel
        // button.
        PostMessage(window, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(window, IDCANCEL), 0));
        return 0;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of a WM_SYSCOMMAND code, so they are masked off before
        // comparing.
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            SendMessage(window, WM_CLOSE, 0, 0);
            return 0;
        }
        break;
    case WM_SETFOCUS:
        if (d) restore_focus(*d);
        return 0;
    case WM_ACTIVATE:
        if (d) {
            if (LOWORD(wParam) == 0)
                remember_focus(*d);
            else
                restore_focus(*d);
        }
        return 0;
    case WM_GETFONT:
        return d ? d->font : 0;
    case WM_NEXTDLGCTL:
        if (!d) return 0;
        // A non-zero low word means wParam is the control to focus; otherwise wParam is a
        // direction, non-zero for backward from the current focus.
        if (LOWORD(lParam))
            focus_control(*d, (HWND)wParam);
        else
            focus_control(*d, next_tab_stop(*d, GetFocus(), wParam != 0));
        return 0;
    case WM_COMMAND:
        return 0;
    case WM_NCDESTROY:
        forget_dialog(window);
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

LRESULT dialog_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Must run before the lookup below, so that find_dialog already knows the window during
    // WM_NCCREATE itself.
    if (message == WM_NCCREATE) claim_pending_dialog(window);
    Dialog* d = find_dialog(window);
    if (d && d->procedure) {
        BOOL handled = d->procedure(window, message, wParam, lParam);
        // WM_INITDIALOG's answer is the focus choice; WM_CTLCOLOR's is the brush.
        if (message == WM_INITDIALOG) return handled;
        // WM_NCDESTROY goes on to the default handling even when the program handled it:
        // forget_dialog is called there, and the record would otherwise outlive its window.
        if (handled && message != WM_NCDESTROY) return handled;
    }
    return default_handling(window, message, wParam, lParam);
}

void register_classes() {
    struct ClassInfo {
        const char* name;
        WNDPROC procedure;
        UINT style;
        int brush;  // stock brush index, or -1 for none
    };
    static const ClassInfo kClasses[] = {
        {kDialogClass, dialog_procedure, 0, LTGRAY_BRUSH},
        {"STATIC", static_procedure, 0, -1},
        {"BUTTON", button_procedure, 0, -1},
        {"EDIT", edit_procedure, CS_DBLCLKS, -1},
        {"LISTBOX", listbox_procedure, CS_DBLCLKS, -1},
        {"COMBOBOX", combobox_procedure, CS_DBLCLKS, -1},
        {"SCROLLBAR", scrollbar_procedure, 0, -1},
    };
    for (const ClassInfo& info : kClasses) {
        WNDCLASS window_class{};
        window_class.style = info.style;
        window_class.lpfnWndProc = info.procedure;
        window_class.hCursor = LoadCursor(0, IDC_ARROW);
        window_class.hbrBackground = info.brush >= 0 ? (HBRUSH)GetStockObject(info.brush) : 0;
        window_class.lpszClassName = info.name;
        RegisterClass(&window_class);  // fails harmlessly when already registered
    }
}

}  // namespace glim::user::dialogs
