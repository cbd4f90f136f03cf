#include "messages/colour_check.h"

#include "messages/error_state.h"
#include "messages/message_dialog.h"
#include "shell/shell_state.h"

int16_t CheckColorDepth(HWND window) {
    HDC dc = GetDC(window);
    int bits = GetDeviceCaps(dc, BITSPIXEL);
    ReleaseDC(window, dc);
    if (bits == 8) gShell.paletteDisplay = 1;
    if (bits >= 8) return 1;
    ErrorState = kErrorTooFewColours;
    ShowMessage(window);
    return 0;
}
