// The modes that show one picture for the whole show: "Traverse" sweeps it across the
// screen like a typewriter carriage, "Billiard Style" bounces it off the edges, "Simple
// Viewer" keeps it still in the middle. The picture becomes the bitmap of slot 0 on the
// first step; every later step only copies that bitmap.
#include "engine/display_modes.h"

#include "engine/presentation.h"
#include "engine/show_state.h"
#include "messages/error_state.h"
#include "pictures/picture.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

namespace {

// The first step of every single-picture mode: the picture as slot 0 at `fraction` of
// the screen. 0 when the bitmap could not be made (the state then says why).
int16_t PrepareSlotZero(StepContext* step, float fraction) {
    gShow.started = 1;
    FitPictureSize(fraction, &gShow.width, &gShow.height);
    if (MakeScreenBitmap(0, gShow.width, gShow.height, step->memoryDC, step->windowDC)) return 1;
    // Input cut the bitmap short: the show is prepared again, as after a cut-short load.
    if (ErrorState == kErrorInputDuringLoad) gShow.started = 0;
    return 0;
}

void CopyPicture(StepContext* step) {
    CopySlot(step, 0, gShow.x, gShow.y, gShow.width, gShow.height);
}

// Traverse drops by one step at each turn; at the bottom it starts again at the top.
void DropLine(StepContext* step) {
    ShowState& s = gShow;
    POINT top[] = {{s.x, s.y}, {Add(s.x, s.width), s.y}};
    DrawLines(step->windowDC, top, 2);
    s.y = Add(s.y, s.step);
    if (Add(s.y, s.height) >= gShell.screenHeight) {
        ClearScreen(step->window);
        s.y = 0;
    }
}

}  // namespace

void TraverseStep(StepContext* step) {
    ShowState& s = gShow;
    if (!s.started) {
        if (!PrepareSlotZero(step, 0.9f)) return;
        SpeedStep();
    }
    ErasePen(step, static_cast<int16_t>(2 * s.step));
    if (!SpeedGate()) return;
    CopyPicture(step);

    if (s.movingRight) {
        POINT left[] = {{s.x, s.y}, {s.x, Add(s.y, s.height)}};
        DrawLines(step->windowDC, left, 2);
        if (Add(s.x, s.width) >= gShell.screenWidth) {
            DropLine(step);
            s.movingRight = 0;
        }
        s.x = Add(s.x, s.step);
    } else {
        POINT right[] = {{Add(s.x, s.width), s.y}, {Add(s.x, s.width), Add(s.y, s.height)}};
        DrawLines(step->windowDC, right, 2);
        if (s.x <= 0) {
            DropLine(step);
            s.movingRight = 1;
        }
        s.x = Add(s.x, -s.step);
    }
}

void BilliardStep(StepContext* step) {
    ShowState& s = gShow;
    SelectStepPen(step, PS_SOLID, 1, RGB(0, 0, 0));
    if (!s.started) {
        if (!PrepareSlotZero(step, 0.9f)) return;
        int32_t room = gShell.screenHeight - s.height;
        s.y = static_cast<int16_t>(static_cast<int32_t>(rand15()) * room / 32768);
    }
    s.delayCount = Add(s.delayCount, 1);
    if (s.delayCount < 61 - 12 * gSettings.value) return;
    s.delayCount = 0;
    CopyPicture(step);

    // Black trails along the two sides the picture moves away from, then one pixel on.
    int16_t left = s.x, top = s.y;
    int16_t right = Add(s.x, s.width), bottom = Add(s.y, s.height);
    int16_t dx = s.movingRight ? 1 : -1;
    int16_t dy = s.movingUp ? -1 : 1;
    if (s.movingRight && s.movingUp) {
        POINT p[] = {{left, top}, {left, bottom}, {Add(right, 1), bottom}};
        DrawLines(step->windowDC, p, 3);
    } else if (s.movingRight) {
        POINT p[] = {{right, top}, {left, top}, {left, Add(bottom, 1)}};
        DrawLines(step->windowDC, p, 3);
    } else if (s.movingUp) {
        POINT p[] = {{right, top}, {right, bottom}, {Add(left, -1), bottom}};
        DrawLines(step->windowDC, p, 3);
    } else {
        POINT p[] = {{left, top}, {right, top}, {right, Add(bottom, 1)}};
        DrawLines(step->windowDC, p, 3);
    }
    s.x = Add(s.x, dx);
    s.y = Add(s.y, dy);

    // Turns look at the position after the move, so a corner reverses both at once.
    int16_t atRight = Add(s.x, s.width) >= gShell.screenWidth;
    int16_t atBottom = Add(s.y, s.height) >= gShell.screenHeight;
    if (s.movingRight && atRight) s.movingRight = 0;
    else if (!s.movingRight && s.x <= 0) s.movingRight = 1;
    if (s.movingUp && s.y <= 0) s.movingUp = 0;
    else if (!s.movingUp && atBottom) s.movingUp = 1;

    if (s.x <= 0 || s.y <= 0 || atRight || atBottom) {
        s.edgeCount = Add(s.edgeCount, 1);
        if (s.edgeCount >= 9) {
            ClearScreen(step->window);
            s.edgeCount = 0;
        }
    }
}

void SimpleViewerStep(StepContext* step) {
    ShowState& s = gShow;
    if (!s.started) {
        if (!PrepareSlotZero(step, 1.0f)) return;
        s.x = Centred(gShell.screenWidth, s.width);
        s.y = Centred(gShell.screenHeight, s.height);
    }
    CopyPicture(step);
}
