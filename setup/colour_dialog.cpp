// OK copies the working colour into the settings held in memory; the setup writes them only
// when it ends with OK itself.
#include "setup/colour_dialog.h"

#include "messages/message_dialog.h"
#include "resources/resource_ids.h"
#include "setup/setup_state.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

namespace {

// A page step of 11 crosses the 0 to 255 range in 24 steps, the last one cut short by the clamp.
const int16_t kPageStep = 11;

// InitColours fills this state, ScrollColour changes it and CloseColours reads it on OK. There is
// one instance, so only one such dialog can be open at a time.
struct ColourDialogState {
    int16_t working[3] = {0, 0, 0};  // red, green, blue
    HWND bars[3] = {0, 0, 0};
    // Client coordinates of the area FillSample paints, set once by InitColours.
    RECT sample = {0, 0, 0, 0};
};
ColourDialogState gColour;

// Needs a context whose origin is the dialog's client area, as both GetDC and BeginPaint give.
// FillRect takes the brush directly, so it is never selected and can be deleted at once.
void FillSample(HDC dc) {
    HBRUSH brush = CreateSolidBrush(RGB(gColour.working[0], gColour.working[1], gColour.working[2]));
    FillRect(dc, &gColour.sample, brush);
    DeleteObject(brush);
}

// Works on a copy of the settings, so that Cancel has nothing to undo.
BOOL InitColours(HWND dialog) {
    gColour.working[0] = gSettings.red;
    gColour.working[1] = gSettings.green;
    gColour.working[2] = gSettings.blue;
    for (int i = 0; i < 3; ++i) {
        // The three bars, and likewise the three number fields, must have consecutive control ids
        // in the order red, green, blue.
        gColour.bars[i] = GetDlgItem(dialog, kColourRedBar + i);
        SetScrollRange(gColour.bars[i], SB_CTL, 0, 255, FALSE);
        SetScrollPos(gColour.bars[i], SB_CTL, gColour.working[i], TRUE);
        SetDlgItemInt(dialog, kColourRedValue + i, gColour.working[i], FALSE);
    }
    SetFocus(gColour.bars[0]);
    PlaceAtTwoFifths(dialog);
    RECT frame;
    GetWindowRect(GetDlgItem(dialog, kColourSample), &frame);
    // GetWindowRect answers in screen coordinates, but the sample is painted in client ones. The
    // inset of 2 keeps the control's border visible: client columns 100 to 160 become 102 to 158.
    POINT topLeft = {frame.left, frame.top}, bottomRight = {frame.right, frame.bottom};
    ScreenToClient(dialog, &topLeft);
    ScreenToClient(dialog, &bottomRight);
    gColour.sample = RECT{static_cast<int16_t>(topLeft.x + 2), static_cast<int16_t>(topLeft.y + 2),
                          static_cast<int16_t>(bottomRight.x - 2), static_cast<int16_t>(bottomRight.y - 2)};
    const int fontItems[] = {500, 501, 502, kColourRedValue, kColourRedValue + 1, kColourRedValue + 2};
    for (int id : fontItems)
        SendDlgItemMessage(dialog, id, WM_SETFONT, gSetup.font, FALSE);
    return FALSE;  // the focus is on the red bar
}

// The bar's handle comes in the high word of lParam and its index picks both the colour part and
// the number field.
BOOL ScrollColour(HWND dialog, WPARAM code, LPARAM lParam) {
    HWND bar = static_cast<HWND>(HIWORD(lParam));
    int i = 0;
    while (i < 3 && gColour.bars[i] != bar) ++i;
    if (i == 3) return FALSE;
    SetFocus(bar);
    int16_t v = gColour.working[i];
    switch (code) {
    // Each step is clamped before it is stored: 250 and a page down give 261, kept as 255; 5 and a
    // page up give -6, kept as 0.
    case SB_LINEUP: v = v - 1 < 0 ? 0 : v - 1; break;
    case SB_LINEDOWN: v = v + 1 > 255 ? 255 : v + 1; break;
    case SB_PAGEUP: v = v - kPageStep < 0 ? 0 : v - kPageStep; break;
    case SB_PAGEDOWN: v = v + kPageStep > 255 ? 255 : v + kPageStep; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: v = static_cast<int16_t>(LOWORD(lParam)); break;
    case SB_TOP: v = 0; break;
    case SB_BOTTOM: v = 255; break;
    // Other codes, such as the end of a scroll, change no value and need no redraw.
    default: return TRUE;
    }
    gColour.working[i] = v;
    SetScrollPos(bar, SB_CTL, v, TRUE);
    SetDlgItemInt(dialog, kColourRedValue + i, v, FALSE);
    // Painted at once rather than through WM_PAINT, so the sample follows the thumb while it is
    // dragged.
    HDC dc = GetDC(dialog);
    FillSample(dc);
    ReleaseDC(dialog, dc);
    return TRUE;
}

BOOL PaintColours(HWND dialog) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    FillSample(dc);
    EndPaint(dialog, &paint);
    return TRUE;
}

// Any other control's command returns FALSE and leaves both the settings and the dialog alone.
BOOL CloseColours(HWND dialog, WPARAM id) {
    if (id == IDOK) {
        gSettings.red = gColour.working[0];
        gSettings.green = gColour.working[1];
        gSettings.blue = gColour.working[2];
    }
    if (id != IDOK && id != IDCANCEL) return FALSE;
    EndDialog(dialog, 0);
    return TRUE;
}

BOOL COLORDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return InitColours(dialog);
    case WM_PAINT: return PaintColours(dialog);
    case WM_COMMAND: return CloseColours(dialog, wParam);
    case WM_HSCROLL: return ScrollColour(dialog, wParam, lParam);
    default: return FALSE;
    }
}

}  // namespace

void ChooseBackgroundColor(HWND owner) { RunDialog(kDialogColours, owner, COLORDLGPROC); }
