#include "messages/message_dialog.h"

#include <cstdio>

#include "messages/error_state.h"
#include "resources/resource_ids.h"
#include "shell/shell_state.h"

namespace {

const int kFormatSize = 75;    // string 1601 is read as at most 74 characters
const int kMessageSize = 256;  // the formatted message, at most 255 characters

// The message for the current error state; no text for states that are never shown.
void MessageText(char* text) {
    text[0] = '\0';
    if (ErrorState == kErrorPictureUnreadable) {
        char format[kFormatSize];
        if (LoadString(gShell.instance, kStringFirstMessage, format, sizeof format) > 0)
            std::snprintf(text, kMessageSize, format, gErrorFileName);
    } else if (ErrorState >= kErrorCreateFailed && ErrorState <= kErrorNotConfigured) {
        LoadString(gShell.instance, kStringFirstMessage - 1 + ErrorState, text, kMessageSize - 1);
    }
}

BOOL InitMessage(HWND dialog) {
    char text[kMessageSize];
    MessageText(text);
    SendDlgItemMessage(dialog, kMessageTextControl, WM_SETTEXT, 0, PointerParam(text));
    PlaceAtTwoFifths(dialog);
    return TRUE;
}

BOOL MESSAGEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return InitMessage(dialog);
    case WM_PAINT: return PaintMessageIcon(dialog);
    case WM_COMMAND: return CloseMessageDialog(dialog, wParam);
    default: return FALSE;
    }
}

}  // namespace

// Keeps the dialog's size and moves it to 0.4 of the room the screen leaves around it.
void PlaceAtTwoFifths(HWND dialog) {
    RECT rect;
    GetWindowRect(dialog, &rect);
    int16_t width = rect.right - rect.left;
    int16_t height = rect.bottom - rect.top;
    int16_t x = static_cast<int16_t>((gShell.screenWidth - width) * 0.4f);
    int16_t y = static_cast<int16_t>((gShell.screenHeight - height) * 0.4f);
    SetWindowPos(dialog, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

BOOL CloseMessageDialog(HWND dialog, WPARAM id) {
    if (id != IDOK && id != IDCANCEL) return FALSE;
    EndDialog(dialog, 0);
    return TRUE;
}

BOOL PaintMessageIcon(HWND dialog) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    HICON icon = LoadIcon(gShell.instance, MAKEINTRESOURCE(kIconMessage));
    if (icon) {
        DrawIcon(dc, 8, 8, icon);
        DestroyIcon(icon);
    }
    EndPaint(dialog, &paint);
    return TRUE;
}

int RunDialog(unsigned templateId, HWND owner, DLGPROC procedure) {
    FARPROC instance = MakeProcInstance(reinterpret_cast<FARPROC>(procedure), gShell.instance);
    int result = DialogBox(gShell.instance, MAKEINTRESOURCE(templateId), owner,
                           reinterpret_cast<DLGPROC>(instance));
    FreeProcInstance(instance);
    return result;
}

void ShowMessage(HWND owner) { RunDialog(kDialogMessage, owner, MESSAGEDLGPROC); }
