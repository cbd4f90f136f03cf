// Modal dialogs: DialogBox builds the dialog, disables its owner and runs a message loop of
// its own until EndDialog. When the queue is empty the owner hears WM_ENTERIDLE and the
// loop waits for the next display frame, so a waiting dialog costs one turn per frame.
#include "kernel/module.h"
#include "user/dialogs/dialog_manager.h"
#include "user/focus.h"
#include "user/pacing.h"

namespace glim::user::dialogs {

bool is_within(HWND ancestor, HWND window) {
    for (int depth = 0; window && depth < 64; ++depth) {
        if (window == ancestor) return true;
        if (!(GetWindowLong(window, GWL_STYLE) & WS_CHILD)) return false;
        window = GetParent(window);
    }
    return false;
}

HWND top_level_of(HWND window) {
    for (int depth = 0; window && depth < 64; ++depth) {
        if (!(GetWindowLong(window, GWL_STYLE) & WS_CHILD)) return window;
        window = GetParent(window);
    }
    return window;
}

int run_modal(HWND dialog, HWND owner) {
    bool owner_was_enabled = false;
    if (owner && IsWindow(owner)) owner_was_enabled = !EnableWindow(owner, FALSE);
    // A dialog ended by its own WM_INITDIALOG is never shown.
    if (Dialog* d = find_dialog(dialog); d && !d->ended) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        if (d->saved_focus && IsWindow(d->saved_focus) && GetFocus() != d->saved_focus)
            SetFocus(d->saved_focus);
        UpdateWindow(dialog);
    }

    int result = -1;
    bool quit = false;
    int quit_code = 0;
    for (;;) {
        Dialog* d = find_dialog(dialog);
        if (!d) break;  // destroyed behind our back
        if (d->ended) {
            result = d->result;
            break;
        }
        MSG msg;
        if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                quit_code = (int)msg.wParam;
                break;
            }
            if (!IsDialogMessage(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            continue;
        }
        if (owner && IsWindow(owner))
            SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, MAKELPARAM(dialog, 0));
        d = find_dialog(dialog);
        if (d && !d->ended) glim::user::idle_turn();
    }

    // The owner comes back before the dialog goes, so that activation returns to it, or,
    // while another modal dialog keeps it disabled, to its popup that is still open.
    if (owner && IsWindow(owner) && owner_was_enabled) EnableWindow(owner, TRUE);
    if (IsWindow(dialog) && GetActiveWindow() == dialog) glim::user::activate_next_window(dialog, owner);
    if (IsWindow(dialog)) DestroyWindow(dialog);
    if (quit) PostQuitMessage(quit_code);
    return result;
}

}  // namespace glim::user::dialogs

using namespace glim::user::dialogs;

int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                   LPARAM param) {
    const DialogTemplate* dialog_template = glim::kernel::find_dialog(instance, templateName);
    if (!dialog_template) return -1;
    HWND modal_owner = owner ? top_level_of(owner) : 0;
    if (modal_owner == GetDesktopWindow()) modal_owner = 0;  // the desktop is never disabled
    HWND dialog = create_dialog(instance, *dialog_template, modal_owner, procedure, param);
    if (!dialog) return -1;
    return run_modal(dialog, modal_owner);
}

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure) {
    return DialogBoxParam(instance, templateName, owner, procedure, 0);
}

void EndDialog(HWND dialog, int result) {
    Dialog* d = find_dialog(dialog);
    if (!d) return;
    // The modal loop sees this before its next message and takes the dialog down.
    d->ended = true;
    d->result = result;
}
