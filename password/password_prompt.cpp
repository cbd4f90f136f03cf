#include "password/password_prompt.h"

#include <cstring>

#include "messages/message_dialog.h"
#include "password/password_storage.h"
#include "resources/resource_ids.h"
#include "shell/shell_state.h"

namespace {

const UINT kWaitTimer = 100;
const UINT kWaitMs = 6000;
const int kFieldLimit = 20;  // typed characters; only 19 are read

enum : int16_t { kDismissed = 0, kRight = 1, kWrong = 2 };

// Centred across, at 0.6 of the room below; the size stays.
void PlacePrompt(HWND dialog) {
    RECT rect;
    GetWindowRect(dialog, &rect);
    int16_t width = rect.right - rect.left;
    int16_t height = rect.bottom - rect.top;
    int16_t x = static_cast<int16_t>((gShell.screenWidth - width) / 2);
    // The room left over is what gets divided: on a 640 by 480 screen a 200 by 100 dialog goes to
    // 220, 228, the latter being 0.6 of 380.
    int16_t y = static_cast<int16_t>((gShell.screenHeight - height) * 0.6f);
    SetWindowPos(dialog, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

BOOL InitPrompt(HWND dialog) {
    SendDlgItemMessage(dialog, kUnlockPasswordField, EM_LIMITTEXT, kFieldLimit, 0);
    PlacePrompt(dialog);
    SetTimer(dialog, kWaitTimer, kWaitMs, nullptr);
    return TRUE;  // the focus goes to the password field
}

BOOL PaintPrompt(HWND dialog) {
    PAINTSTRUCT paint;
    // BeginPaint also marks the area as painted; without it WM_PAINT would keep coming.
    HDC dc = BeginPaint(dialog, &paint);
    DrawIcon(dc, 5, 5, LoadIcon(0, IDI_EXCLAMATION));
    EndPaint(dialog, &paint);
    return TRUE;
}

BOOL CheckTypedPassword(HWND dialog) {
    char typed[kPasswordChars + 1];
    GetDlgItemText(dialog, kUnlockPasswordField, typed, sizeof typed);
    // When no password is stored, an empty entry counts as right.
    int16_t right = MatchesStoredPassword(typed);
    // This copy of the typed text is wiped as soon as it has been compared, before the dialog
    // ends.
    explicit_bzero(typed, sizeof typed);
    EndDialog(dialog, right ? kRight : kWrong);
    return TRUE;
}

BOOL OnPromptCommand(HWND dialog, WPARAM id, LPARAM lParam) {
    switch (id) {
    case kUnlockPasswordField:
        // Every change of the field, deleting included, starts the wait over.
        if (HIWORD(lParam) == EN_CHANGE) SetTimer(dialog, kWaitTimer, kWaitMs, nullptr);
        return TRUE;
    case IDOK: return CheckTypedPassword(dialog);
    case IDCANCEL: EndDialog(dialog, kDismissed); return TRUE;
    default: return FALSE;
    }
}

BOOL OnPromptTimer(HWND dialog, WPARAM id) {
    if (id != kWaitTimer) return FALSE;
    EndDialog(dialog, kDismissed);
    return TRUE;
}

BOOL PASSWORDDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return InitPrompt(dialog);
    case WM_PAINT: return PaintPrompt(dialog);
    case WM_COMMAND: return OnPromptCommand(dialog, wParam, lParam);
    case WM_TIMER: return OnPromptTimer(dialog, wParam);
    default: return FALSE;
    }
}

BOOL InitNotice(HWND dialog) {
    PlaceAtTwoFifths(dialog);
    SetTimer(dialog, kWaitTimer, kWaitMs, nullptr);
    return TRUE;
}

// The notice closes itself as if OK had been clicked.
BOOL OnNoticeTimer(HWND dialog, WPARAM id) {
    if (id != kWaitTimer) return FALSE;
    // Sending the command takes the same path as a click, through NOTICEDLGPROC to
    // CloseMessageDialog, so the closing is handled in one place.
    SendMessage(dialog, WM_COMMAND, IDOK, MAKELPARAM(GetDlgItem(dialog, IDOK), BN_CLICKED));
    return TRUE;
}

BOOL NOTICEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return InitNotice(dialog);
    case WM_PAINT: return PaintMessageIcon(dialog);
    case WM_COMMAND: return CloseMessageDialog(dialog, wParam);
    case WM_TIMER: return OnNoticeTimer(dialog, wParam);
    default: return FALSE;
    }
}

}  // namespace

int16_t ShowPasswordPrompt(HWND owner) {
    return static_cast<int16_t>(RunDialog(kDialogUnlockPrompt, owner, PASSWORDDLGPROC));
}

void ShowWrongPasswordNotice(HWND owner) { RunDialog(kDialogMessage, owner, NOTICEDLGPROC); }
