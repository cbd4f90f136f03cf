#include "engine/shared_operations.h"

#include "engine/left_out_pictures.h"
#include "engine/presentation.h"
#include "engine/show_state.h"
#include "pictures/file_list.h"
#include "pictures/picture.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

int16_t FetchNextPicture(HWND window) {
    if (!NextShownPicture(gNameBuffer)) return 0;
    if (!LoadPicture(&gPicture, gNameBuffer, window)) return 0;
    if (PollUserInput(window) == 1) return 0;
    return 1;
}

void SpeedStep() {
    gShow.step = gSettings.value < 4 ? 1 : static_cast<int16_t>(2 * gSettings.value - 6);
}

// At value 2 the 25th call draws and restarts the count, at value 1 the 50th; at other values each
// call draws.
int16_t SpeedGate() {
    gShow.delayCount = static_cast<int16_t>(gShow.delayCount + 1);
    if ((gSettings.value == 2 && gShow.delayCount < 25) ||
        (gSettings.value == 1 && gShow.delayCount < 50))
        return 0;
    gShow.delayCount = 0;
    return 1;
}

void SelectStepPen(StepContext* step, int style, int width, COLORREF colour) {
    // One pen per step; a second request replaces the first.
    ReleaseStepPen(step);
    step->pen = CreatePen(style, width, colour);
    if (step->pen) step->formerPen = SelectObject(step->windowDC, step->pen);
}

void ErasePen(StepContext* step, int16_t width) {
    SelectStepPen(step, PS_SOLID, width, BackgroundColour());
}

void ReleaseStepPen(StepContext* step) {
    if (!step->pen) return;
    // GDI does not delete a pen while it is selected, so the former one goes back first.
    if (step->formerPen) SelectObject(step->windowDC, step->formerPen);
    DeleteObject(step->pen);
    step->pen = 0;
    step->formerPen = 0;
}

void FitPictureSize(float fraction, int16_t* width, int16_t* height) {
    float s = FitScale(gPicture.width, gPicture.height, fraction);
    // The products stay in double precision until they are truncated.
    *width = static_cast<int16_t>(static_cast<double>(gPicture.width) * s);
    *height = static_cast<int16_t>(static_cast<double>(gPicture.height) * s);
}

// Never enlarges: on a 600-line screen an 800 x 400 picture becomes 600 x 300, while a 200-line
// one keeps its size.
void HalfHeightSize(int16_t* width, int16_t* height) {
    float half = static_cast<float>(gShell.screenHeight) * 0.5f;
    if (static_cast<float>(gPicture.height) <= half)
        *height = gPicture.height;
    else
        *height = static_cast<int16_t>(half);
    if (gPicture.height == 0) {
        *width = 0;
        return;
    }
    float ratio = static_cast<float>(*height) / static_cast<float>(gPicture.height);
    *width = static_cast<int16_t>(ratio * static_cast<float>(gPicture.width));
}

// An oversized picture gets a negative coordinate: 640 and 800 give -80.
int16_t Centred(int16_t screenSize, int16_t size) {
    return static_cast<int16_t>(static_cast<int16_t>(screenSize - size) / 2);
}

void CopySlot(StepContext* step, int16_t slot, int16_t x, int16_t y, int16_t width,
              int16_t height) {
    HGDIOBJ former = SelectObject(step->memoryDC, gPresentation.screenBitmaps[slot]);
    BitBlt(step->windowDC, x, y, width, height, step->memoryDC, 0, 0, SRCCOPY);
    // Frees the slot's bitmap, since GDI allows a bitmap in only one context at a time.
    if (former) SelectObject(step->memoryDC, former);
}

void ClearScreen(HWND window) {
    InvalidateRect(window, nullptr, TRUE);
}

void ClearScreenNow(HWND window) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
}

void DrawLines(HDC dc, const POINT* points, int count) {
    MoveTo(dc, points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) LineTo(dc, points[i].x, points[i].y);
}

void StartShowTimer(HWND window, UINT milliseconds) {
    // Cleared first, so a tick already recorded does not count for the new period.
    gShell.timerFired = 0;
    SetTimer(window, 100, milliseconds, nullptr);
}
