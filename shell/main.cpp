// glimview's entry: one hidden full-screen window, then either the setup dialog or the show,
// whose engine runs whenever the message queue is empty.
#include "engine/presentation.h"
#include "engine/show_step.h"
#include "messages/colour_check.h"
#include "messages/error_state.h"
#include "resources/resource_ids.h"
#include "setup/setup_dialog.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

namespace {

const char kClassName[] = "Glimmerframes";
HICON gClassIcon = 0;

BOOL RegisterSaverClass(HINSTANCE instance) {
    gClassIcon = LoadIcon(instance, MAKEINTRESOURCE(kIconSaver));
    WNDCLASS windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MAINWNDPROC;
    windowClass.hInstance = instance;
    windowClass.hIcon = gClassIcon;
    windowClass.hbrBackground = gShell.backgroundBrush;
    windowClass.lpszClassName = kClassName;
    return RegisterClass(&windowClass);
}

// The class and its icon outlive the window; they go last, on every way out.
int ReleaseClass(HINSTANCE instance, int exitCode) {
    UnregisterClass(kClassName, instance);
    if (gClassIcon) DestroyIcon(gClassIcon);
    gClassIcon = 0;
    return exitCode;
}

// The window is gone before the program ends, so its clean-up runs on every way out.
int Leave(HWND window) {
    DestroyWindow(window);
    SetFocus(gShell.savedFocus);
    return ReleaseClass(gShell.instance, 0);
}

void DeleteBackgroundBrush() {
    DeleteObject(gShell.backgroundBrush);
    gShell.backgroundBrush = 0;
}

int RunShow(HWND window, int showCommand) {
    gShell.setupMode = 0;
    ErrorState = kErrorNone;
    gShell.timerFired = 0;
    GetCursorPos(&gShell.referencePoint);
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    // Input reaches only the saver while the password guards it; the prompt does not rely
    // on this, since a display may refuse the grab.
    if (gSettings.isProtected) SetSysModalWindow(window);
    for (;;) {
        MSG message;
        if (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return message.wParam;
            TranslateMessage(&message);
            DispatchMessage(&message);
        } else if (ShowWaitsForTimer()) {
            WaitMessage();  // a timed mode between pictures: nothing to draw, nothing to do
        } else {
            ShowStep(window);
        }
    }
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand) {
    gShell.savedFocus = GetFocus();
    if (previousInstance) return 0;

    ReadBackgroundColour();
    gShell.backgroundBrush = CreateSolidBrush(BackgroundColour());
    if (!RegisterSaverClass(instance)) {
        DeleteBackgroundBrush();
        return ReleaseClass(instance, 1);
    }
    gShell.instance = instance;
    gPresentation.palette = 0;
    gPresentation.oldPalette = 0;

    gShell.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    gShell.screenHeight = GetSystemMetrics(SM_CYSCREEN);
    gShell.window = CreateWindow(kClassName, kClassName, WS_POPUP, 0, 0, gShell.screenWidth,
                                 gShell.screenHeight, 0, 0, instance, nullptr);
    if (!gShell.window) {
        DeleteBackgroundBrush();
        return ReleaseClass(instance, 1);
    }

    gShell.paletteDisplay = 0;
    if (!CheckColorDepth(gShell.window)) return Leave(gShell.window);

    if (IsSetupCommandLine(commandLine)) {
        gShell.setupMode = 1;
        RunSetup(gShell.window);
        return Leave(gShell.window);
    }
    return ReleaseClass(instance, RunShow(gShell.window, showCommand));
}
