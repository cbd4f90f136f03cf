// The backdrop: a blue gradient over the whole client area with a shadowed title.
#include "installer/installer.h"

namespace {

const char kTitle[] = "Glimmerframes Installation";

LRESULT PaintBackdrop(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    DrawInstallerBackground(window, dc, 32);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    HGDIOBJ oldFont = SelectObject(dc, gInstaller.titleFont);
    client.left += 30;
    client.top += 14;
    DrawText(dc, kTitle, -1, &client, DT_SINGLELINE);
    // The white title drawn up and to the left leaves the black one as its shadow.
    SetTextColor(dc, RGB(255, 255, 255));
    client.left -= 2;
    client.top -= 1;
    DrawText(dc, kTitle, -1, &client, DT_SINGLELINE);
    // The title font must not stay selected when the context is given back, since CloseBackdrop
    // deletes it later.
    SelectObject(dc, oldFont);
    EndPaint(window, &paint);
    return 0;
}

LRESULT CloseBackdrop() {
    DeleteObject(gInstaller.titleFont);
    gInstaller.titleFont = 0;
    PostQuitMessage(0);
    return 0;
}

}  // namespace

void DrawInstallerBackground(HWND window, HDC dc, int bands) {
    RECT client;
    GetClientRect(window, &client);
    // Adding 1 makes up for the rounded division, so the bands reach the bottom edge: a height of
    // 400 with 32 bands gives 13 each, and the 33 passes of the loop cover 429.
    int bandHeight = (client.bottom - client.top) / bands + 1;
    // With 32 bands the step is 4, so blue runs from 255 in the first band to 127 in the last.
    // Above 128 bands the step becomes 0 and the gradient goes flat.
    int blueStep = 128 / bands;
    for (int i = 0; i <= bands; ++i) {
        RECT band = {client.left, (int16_t)(client.top + i * bandHeight), client.right,
                     (int16_t)(client.top + (i + 1) * bandHeight)};
        HBRUSH brush = CreateSolidBrush(RGB(0, 0, (BYTE)(255 - i * blueStep)));
        FillRect(dc, &band, brush);
        DeleteObject(brush);
    }
}

LRESULT MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: return PaintBackdrop(window);
    case WM_DESTROY: return CloseBackdrop();
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}
