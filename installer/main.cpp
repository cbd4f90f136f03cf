// glimsetup's entry: the backdrop window, the main dialog, then the installation it asked for.
#include <cstdio>
#include <cstring>

#include "installer/installer.h"

InstallerState gInstaller;

namespace {

const char kClassName[] = "--- Brindlewood Media ---";

BOOL RegisterBackdropClass(HINSTANCE instance) {
    WNDCLASS windowClass = {};
    // These styles repaint the whole window on a change of size, which the gradient needs because
    // its bands are computed from the client height.
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MAINWNDPROC;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(0, IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    windowClass.lpszClassName = kClassName;
    return RegisterClass(&windowClass);
}

HFONT CreateTitleFont() {
    LOGFONT font = {};
    font.lfHeight = -20;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfUnderline = 1;
    std::strcpy(font.lfFaceName, "Times New Roman");
    return CreateFontIndirect(&font);
}

// Nine tenths of the screen, centred.
HWND CreateBackdrop(HINSTANCE instance) {
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    HWND window = CreateWindow(kClassName, kClassName, WS_OVERLAPPEDWINDOW, 0, 0,
                               (int)(0.9 * screenWidth), (int)(0.9 * screenHeight), 0, 0, instance,
                               nullptr);
    if (!window) return 0;
    // The frame is measured, so the centring uses the size the window really got. On a 640 by 480
    // screen the request is 576 by 432, which leaves the corner at 32, 24.
    RECT frame;
    GetWindowRect(window, &frame);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    SetWindowPos(window, 0, (screenWidth - width) / 2, (screenHeight - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    return window;
}

int RunMainDialog(HWND owner) {
    // The thunk must stay valid while the dialog runs. DialogBox returns after the dialog has
    // ended, so it can be freed right behind the call.
    FARPROC procedure = MakeProcInstance(reinterpret_cast<FARPROC>(&MAINDLGPROC), gInstaller.instance);
    int choice = DialogBox(gInstaller.instance, kMainDialogName, owner, reinterpret_cast<DLGPROC>(procedure));
    FreeProcInstance(procedure);
    return choice;
}

// The first failed copy ends the installation; the notes come only after both copies.
void Install(HWND window) {
    // ChooseAction has left at most 29 characters here, so the backslash and the terminator just
    // fill the 31 bytes. A second call would append a second backslash.
    std::strcat(gInstaller.windowsPath, "\\");
    char destination[sizeof gInstaller.windowsPath + sizeof kSaverFile + sizeof kHelpFile];
    std::snprintf(destination, sizeof destination, "%s%s", gInstaller.windowsPath, kSaverFile);
    if (!CopyInstallFile(kSaverFile, destination, window)) return;
    std::snprintf(destination, sizeof destination, "%s%s", gInstaller.windowsPath, kHelpFile);
    if (!CopyInstallFile(kHelpFile, destination, window)) return;
    ShowInstallNotes(window);
}

int RunMessageLoop() {
    MSG message;
    while (GetMessage(&message, 0, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    return message.wParam;
}

// Nothing of the program outlives it: the class goes last, on every way out.
int Leave(HINSTANCE instance, int exitCode) {
    UnregisterClass(kClassName, instance);
    return exitCode;
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand) {
    if (!previousInstance && !RegisterBackdropClass(instance)) return 1;
    gInstaller.instance = instance;
    gInstaller.titleFont = CreateTitleFont();
    HWND window = CreateBackdrop(instance);
    if (!window) {
        // A second copy finds no class of its own here: it has nothing to show.
        DeleteObject(gInstaller.titleFont);
        gInstaller.titleFont = 0;
        return Leave(instance, 1);
    }
    ShowWindow(window, showCommand);
    UpdateWindow(window);

    int choice = RunMainDialog(window);
    // Repaints what the dialog covered before the copying starts, because the program's own
    // message loop runs only after it.
    UpdateWindow(window);
    // Uninstall was already carried out inside the dialog, so it needs nothing more here, and
    // neither does Exit.
    if (choice == kInstallCommand) Install(window);

    // WM_CLOSE falls to DefWindowProc, which destroys the window; WM_DESTROY then frees the title
    // font and posts the quit message. That message waits in the queue, so the loop below still
    // finds it and ends.
    SendMessage(window, WM_CLOSE, 0, 0);
    return Leave(instance, RunMessageLoop());
}
