// The logo as a push button: pressed on a press inside it, drawn raised again when the
// mouse is dragged off, and the About box on a release inside. Its hit test is strict, so
// the left and top edge pixels are no hit.
#include "engine/presentation.h"
#include "resources/resource_ids.h"
#include "setup/logo.h"
#include "setup/logo_button.h"
#include "setup/setup_state.h"

namespace {

struct LogoPlace {
    RECT screen;  // the marking control's rectangle
    int16_t width, height;
};

LogoPlace PlaceOfLogo(HWND dialog) {
    LogoPlace place = {};
    GetWindowRect(GetDlgItem(dialog, kSetupLogoMark), &place.screen);
    BITMAP size = {};
    GetObject(gSetup.logo, sizeof size, &size);
    place.width = size.bmWidth;
    place.height = size.bmHeight;
    return place;
}

bool HitsLogo(HWND dialog, LPARAM lParam, const LogoPlace& place) {
    POINT point = {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    ClientToScreen(dialog, &point);
    const RECT& r = place.screen;
    return r.left < point.x && point.x < r.left + place.width && r.top < point.y && point.y < r.top + place.height;
}

// Drawing outside WM_PAINT: the dialog's context with the logo palette selected.
HDC LogoContext(HWND dialog) {
    HDC dc = GetDC(dialog);
    if (gPresentation.palette) SelectPalette(dc, gPresentation.palette, FALSE);
    return dc;
}

void DrawPressed(HWND dialog, const LogoPlace& place) {
    POINT corner = {place.screen.left, place.screen.top};
    ScreenToClient(dialog, &corner);
    HDC dc = LogoContext(dialog);
    PaintLogoPressed(dc, gSetup.logo, corner.x, corner.y, place.width, place.height);
    ReleaseDC(dialog, dc);
}

void DrawRaised(HWND dialog) {
    HDC dc = LogoContext(dialog);
    PaintLogoAtControl(dc, dialog, gSetup.logo, kSetupLogoMark);
    ReleaseDC(dialog, dc);
}

}  // namespace

void PaintLogoButton(HWND dialog) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    if (gPresentation.palette) {
        SelectPalette(dc, gPresentation.palette, FALSE);
        RealizePalette(dc);
    }
    PaintLogoAtControl(dc, dialog, gSetup.logo, kSetupLogoMark);
    EndPaint(dialog, &paint);
}

void PressLogoButton(HWND dialog, LPARAM point) {
    if (gSetup.logoPressed) return;
    LogoPlace place = PlaceOfLogo(dialog);
    if (!HitsLogo(dialog, point, place)) return;
    DrawPressed(dialog, place);
    gSetup.logoPressed = 1;
    gSetup.logoDrawnPressed = 1;
    SetCapture(dialog);
}

void DragLogoButton(HWND dialog, LPARAM point) {
    if (!gSetup.logoPressed) return;
    LogoPlace place = PlaceOfLogo(dialog);
    bool hit = HitsLogo(dialog, point, place);
    if (hit && !gSetup.logoDrawnPressed) {
        DrawPressed(dialog, place);
        gSetup.logoDrawnPressed = 1;
    } else if (!hit && gSetup.logoDrawnPressed) {
        DrawRaised(dialog);
        gSetup.logoDrawnPressed = 0;
    }
}

void ReleaseLogoButton(HWND dialog, LPARAM point) {
    if (!gSetup.logoPressed) return;
    ReleaseCapture();
    if (HitsLogo(dialog, point, PlaceOfLogo(dialog))) {
        DrawRaised(dialog);
        ShowAbout(dialog);
    }
    gSetup.logoPressed = 0;
}
