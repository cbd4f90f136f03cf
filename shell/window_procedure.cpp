// The saver window: it ends the show on activity (through the password prompt when the
// show is protected), keeps the engine running behind the saver's own dialogs, and releases
// everything the show still holds when it is destroyed.
#include <cstdlib>

#include "engine/presentation.h"
#include "engine/show_step.h"
#include "messages/error_state.h"
#include "password/password_prompt.h"
#include "pictures/picture.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

namespace {

const UINT kShowTimer = 100;
const int kSmallMove = 3;  // pixels from the reference point that still count as still

void HideCursor() { gShell.savedCursor = SetCursor(0); }

LRESULT OnCreate() {
    ReadDisplaySettings();
    HideCursor();
    return 0;
}

LRESULT OnTimer(WPARAM id) {
    if (id == kShowTimer) gShell.timerFired = 1;
    return 0;
}

// The screen shows only the background colour before the window goes.
void EndShow(HWND window) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    PostMessage(window, WM_CLOSE, 0, 0);
}

// Set while the prompt or the notice is open. Activity that still reaches the window then (a
// second close request, posted before the first was answered) is theirs to answer: another
// prompt would open over the first and, when it closed, leave that one hidden behind the show.
bool gAskingForPassword = false;

LRESULT OnActivity(HWND window) {
    if (gAskingForPassword) return 0;
    if (gSettings.isProtected) {
        gAskingForPassword = true;
        int16_t answer = ShowPasswordPrompt(window);
        if (answer == 2) ShowWrongPasswordNotice(window);
        gAskingForPassword = false;
        if (answer != 1) {
            GetCursorPos(&gShell.referencePoint);
            HideCursor();
            return 0;
        }
        gShell.passwordGiven = 1;
    }
    EndShow(window);
    return 0;
}

LRESULT OnMouseMove(HWND window, LPARAM lParam) {
    int dx = static_cast<int16_t>(LOWORD(lParam)) - gShell.referencePoint.x;
    int dy = static_cast<int16_t>(HIWORD(lParam)) - gShell.referencePoint.y;
    if (std::abs(dx) < kSmallMove && std::abs(dy) < kSmallMove) return 1;
    return OnActivity(window);
}

// One step of the show per idle notification of a modal dialog; the posted move gives the
// dialog's loop a message, so it comes back for the next step. Modes 6 and 7 stand still.
LRESULT OnEnterIdle(HWND window, WPARAM kind, LPARAM lParam) {
    if (kind != MSGF_DIALOGBOX || gShell.setupMode != 0 || ErrorState != kErrorNone ||
        (gSettings.mode & 6) == 6)
        return 0;
    HWND dialog = LOWORD(lParam);
    MSG waiting;
    while (!PeekMessage(&waiting, dialog, 0, 0, PM_NOREMOVE)) {
        ShowStep(window);
        RECT rect;
        GetWindowRect(dialog, &rect);
        PostMessage(dialog, WM_MOUSEMOVE, 0, MAKELPARAM(rect.left + 5, rect.top + 5));
    }
    return 0;
}

// Only the screen-saver and monitor-power commands are honoured, and a request to close the
// window counts as activity; every other command is refused, so that nothing ends or hides
// a protected show.
LRESULT OnSysCommand(HWND window, WPARAM wParam, LPARAM lParam) {
    switch (wParam & 0xFFF0) {
    case SC_SCREENSAVE:
        ++gShell.screenSaveCount;
        return 0;
    case SC_MONITORPOWER:
        if (gShell.screenSaveCount == 0) return 0;
        if (!gSettings.isProtected) EndShow(window);
        return DefWindowProc(window, WM_SYSCOMMAND, wParam, lParam);
    case SC_CLOSE:
        return gShell.setupMode ? 0 : OnActivity(window);
    default:
        return 0;
    }
}

// A protected show's window closes only once the password was given; a request to close
// it from anywhere else counts as activity and meets the prompt, unless a dialog of the
// saver (a message, the prompt) is open: that one is answered first, and the prompt does
// not open over it.
LRESULT OnClose(HWND window) {
    if (gSettings.isProtected && !gShell.setupMode && !gShell.passwordGiven)
        return IsWindowEnabled(window) ? OnActivity(window) : 0;
    return DefWindowProc(window, WM_CLOSE, 0, 0);
}

void DeleteIfHeld(HGDIOBJ* object) {
    if (*object) DeleteObject(*object);
    *object = 0;
}

// What is already gone is 0: in setup the setup dialog deletes the brush itself.
LRESULT OnDestroy(HWND window) {
    DeleteIfHeld(&gShell.backgroundBrush);
    DeleteIfHeld(&gPresentation.palette);
    SetCursor(gShell.savedCursor);
    DeleteIfHeld(&gPresentation.screenBitmaps[0]);
    DeleteIfHeld(&gPresentation.screenBitmaps[1]);
    ReleasePicture(&gPicture);
    KillTimer(window, kShowTimer);
    PostQuitMessage(0);
    return 0;
}

}  // namespace

LRESULT MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate();
    case WM_TIMER: return OnTimer(wParam);
    case WM_ENTERIDLE: return OnEnterIdle(window, wParam, lParam);
    case WM_MOUSEMOVE: return OnMouseMove(window, lParam);
    case WM_KEYDOWN: return OnActivity(window);
    case WM_SYSKEYDOWN: return OnActivity(window);
    case WM_LBUTTONDOWN: return OnActivity(window);
    case WM_RBUTTONDOWN: return OnActivity(window);
    case WM_MBUTTONDOWN: return OnActivity(window);
    case WM_SYSCOMMAND: return OnSysCommand(window, wParam, lParam);
    case WM_CLOSE: return OnClose(window);
    case WM_DESTROY: return OnDestroy(window);
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}
