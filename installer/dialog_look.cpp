// What the two dialogs share: their font and their place in the middle of the desktop.
#include <cstring>

#include "installer/installer.h"

HFONT CreateDialogFont() {
    LOGFONT font = {};
    // A negative height asks for characters 12 units tall, without the internal leading that a
    // positive value would count in.
    font.lfHeight = -12;
    std::strcpy(font.lfFaceName, "Arial");
    return CreateFontIndirect(&font);
}

void SetDialogFont(HWND dialog, HFONT font, const int* controls, int count) {
    for (int i = 0; i < count; ++i) SendDlgItemMessage(dialog, controls[i], WM_SETFONT, font, 0);
}

void CentreOnDesktop(HWND dialog) {
    RECT desktop, frame;
    GetWindowRect(GetDesktopWindow(), &desktop);
    GetWindowRect(dialog, &frame);
    // With a 640 by 480 desktop and a 300 by 200 dialog the middle is 320, 240 and the corner
    // lands at 170, 140.
    int middleX = (desktop.left + desktop.right) / 2, middleY = (desktop.top + desktop.bottom) / 2;
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    SetWindowPos(dialog, 0, middleX - width / 2, middleY - height / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
