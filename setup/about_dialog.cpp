// The About box: the logo at half size with its shadow on a highlight-coloured ground.
#include "engine/presentation.h"
#include "messages/message_dialog.h"
#include "resources/resource_ids.h"
#include "setup/logo.h"
#include "setup/setup_state.h"
#include "shell/shell_state.h"

namespace {

HBRUSH gAboutBrush = 0;

// 59 and 62 hundredths of the screen, taken exactly: in single precision 800 x 0.59 comes
// to 471.99997 and the box would stand one pixel left of 472.
int16_t HundredthsOf(int16_t length, int32_t hundredths) {
    return static_cast<int16_t>(int32_t(length) * hundredths / 100);
}

BOOL InitAbout(HWND dialog) {
    SetWindowPos(dialog, 0, HundredthsOf(gShell.screenWidth, 59), HundredthsOf(gShell.screenHeight, 62), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    gAboutBrush = CreateSolidBrush(LogoHighlightColour());
    return TRUE;
}

LRESULT ColourStatic(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(lParam) != CTLCOLOR_STATIC) return FALSE;
    HDC dc = static_cast<HDC>(wParam);
    if (gShell.paletteDisplay) {
        // The palette stays selected: our GDI looks PALETTEINDEX colours up when it draws,
        // not when they are set, and the control's context goes when its painting ends.
        SelectPalette(dc, gPresentation.palette, FALSE);
        RealizePalette(dc);
    }
    SetBkColor(dc, LogoHighlightColour());
    return gAboutBrush;
}

BOOL PaintAbout(HWND dialog) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    if (gPresentation.palette) {
        SelectPalette(dc, gPresentation.palette, FALSE);
        RealizePalette(dc);
    }
    RECT client;
    GetClientRect(dialog, &client);
    FillRect(dc, &client, gAboutBrush);
    PaintLogoAtControl(dc, dialog, gSetup.logo, kAboutLogoMark, kLogoHalfSize);
    EndPaint(dialog, &paint);
    return TRUE;
}

BOOL CloseAbout(HWND dialog, WPARAM id) {
    if (id != IDOK && id != IDCANCEL) return FALSE;
    DeleteObject(gAboutBrush);
    gAboutBrush = 0;
    EndDialog(dialog, 0);
    return TRUE;
}

BOOL ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return InitAbout(dialog);
    case WM_CTLCOLOR: return ColourStatic(wParam, lParam);
    case WM_PAINT: return PaintAbout(dialog);
    case WM_COMMAND: return CloseAbout(dialog, wParam);
    default: return FALSE;
    }
}

}  // namespace

void ShowAbout(HWND owner) { RunDialog(kDialogAbout, owner, ABOUTDLGPROC); }
