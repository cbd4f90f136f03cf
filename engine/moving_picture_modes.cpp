// The modes that walk through the directory and animate each picture at the chosen speed:
// "Telescope" zooms each picture in the middle of the screen (out, back, and out to its
// size, then holds it), paced by timer 100; "Sequenced" lets two pictures cross each other
// in the two halves of the screen and back; "Side Show" slides each picture across from the
// left. Pictures are decoded and scaled only when they come in, never while they move.
#include "engine/display_modes.h"

#include <cstring>

#include "engine/left_out_pictures.h"
#include "engine/presentation.h"
#include "engine/show_state.h"
#include "messages/error_state.h"
#include "pictures/file_list.h"
#include "pictures/picture.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

namespace {

int16_t Half(int16_t a) { return static_cast<int16_t>(a / 2); }
int16_t Smaller(int16_t a, int16_t b) { return a < b ? a : b; }
// Where a picture `height` high stands in the lower half: centred on the three-quarter line
// (the product taken in 16 bits), but not below the bottom edge.
int16_t LowerHalfTop(int16_t height) {
    const int16_t sh = gShell.screenHeight;
    int16_t threeQuarters = static_cast<int16_t>(static_cast<int16_t>(sh * 3) / 4);
    return Smaller(Add(sh, -height), Add(threeQuarters, -Half(height)));
}
// Where it stands in the upper half: centred, but not above the top edge.
int16_t UpperHalfTop(int16_t height) {
    int16_t top = Half(Add(Half(gShell.screenHeight), -height));
    return top < 0 ? 0 : top;
}

const UINT kHoldMs = 2000;  // the finished picture of "Telescope" stays this long
const UINT kNextTick = 1;   // "Telescope" moves once per timer message

// What Telescope adds to the width at the start of a picture: −0.9 of it, truncated.
int16_t SmallestGrow(int16_t width) {
    return static_cast<int16_t>(-(static_cast<double>(width) * 0.9));
}

// The next picture, scaled into slot 0; 0 when the step must end.
int16_t TelescopeNewPicture(StepContext* step) {
    ShowState& s = gShow;
    if (!FetchNextPicture(step->window)) return 0;
    FitPictureSize(0.9f, &s.width, &s.height);
    if (!MakeScreenBitmap(0, s.width, s.height, step->memoryDC, step->windowDC)) return 0;
    ClearScreen(step->window);
    s.grow = SmallestGrow(s.width);
    s.zoomPhase = 0;
    s.started = 1;
    return 1;
}

// The height a `width` x `height` picture gains when it is shown `grow` wider, so that it
// keeps its aspect ratio.
int16_t AddedHeight(int16_t width, int16_t height, int16_t grow) {
    if (width == 0) return 0;
    double w = width, h = height;
    return static_cast<int16_t>(h / w * (w + grow) - h);
}

// Mode 5's slot 0 becomes a copy of slot 1: the picture that came in on the right in the
// last cycle goes on as picture 0, without loading it again.
int16_t CarryPictureOver(StepContext* step) {
    ShowState& s = gShow;
    s.h0 = s.h1;
    s.w0 = s.w1;
    HDC work = CreateCompatibleDC(step->memoryDC);
    if (!work) {
        ErrorState = kErrorCreateFailed;
        return 0;
    }
    HBITMAP* slots = gPresentation.screenBitmaps;
    if (slots[0]) DeleteObject(slots[0]);
    HGDIOBJ formerWork = SelectObject(work, slots[1]);
    slots[0] = CreateCompatibleBitmap(work, s.w0, s.h0);
    HGDIOBJ formerMemory = slots[0] ? SelectObject(step->memoryDC, slots[0]) : 0;
    if (slots[0]) BitBlt(step->memoryDC, 0, 0, s.w0, s.h0, work, 0, 0, SRCCOPY);
    if (formerMemory) SelectObject(step->memoryDC, formerMemory);
    if (formerWork) SelectObject(work, formerWork);
    DeleteDC(work);
    if (!slots[0]) {
        ErrorState = kErrorCreateFailed;
        return 0;
    }
    return 1;
}

// Loads the name buffer's picture into `slot` at half the screen's height at most; 0 when
// the step must end.
int16_t LoadHalfHeight(StepContext* step, int16_t slot, int16_t* width, int16_t* height) {
    if (!LoadPicture(&gPicture, gNameBuffer, step->window)) return 0;
    if (PollUserInput(step->window) == 1) return 0;
    HalfHeightSize(width, height);
    return MakeScreenBitmap(slot, *width, *height, step->memoryDC, step->windowDC);
}

// The pictures of a new "Sequenced" cycle; 0 when the step must end. A palette display
// holds one picture's palette at a time, so it shows picture 1 in both halves.
int16_t SequencedNewCycle(StepContext* step) {
    ShowState& s = gShow;
    if (!NextShownPicture(gNameBuffer)) return 0;
    if (s.started) ClearScreen(step->window);
    s.movingRight = 1;
    if (!gShell.paletteDisplay) {
        if (!s.started || !s.pending) {
            s.started = 1;
            if (!LoadHalfHeight(step, 0, &s.w0, &s.h0)) return 0;
        } else if (!CarryPictureOver(step)) {
            return 0;
        }
        // Look one picture ahead without moving the list on, past the pictures left out.
        char pattern[sizeof gFileList.pattern];
        std::memcpy(pattern, gFileList.pattern, sizeof pattern);
        int16_t tries = 0;
        do Advance(gNameBuffer, pattern);
        while (IsLeftOut(gNameBuffer) && tries++ < gLeftOut.entries);
        if (!gSettings.random) Seek(gFileList.index);
    } else {
        s.started = 1;
    }
    if (!LoadHalfHeight(step, 1, &s.w1, &s.h1)) return 0;
    SpeedStep();
    s.pending = 1;
    s.y = UpperHalfTop(gShell.paletteDisplay ? s.h1 : s.h0);
    s.y1 = LowerHalfTop(s.h1);
    return 1;
}

}  // namespace

void TelescopeStep(StepContext* step) {
    ShowState& s = gShow;
    const int16_t value = gSettings.value;
    const int16_t sw = gShell.screenWidth, sh = gShell.screenHeight;
    if (s.started && !gShell.timerFired) return;
    ErasePen(step, value);
    if ((!s.started || s.zoomPhase == 7) && !TelescopeNewPicture(step)) return;
    if (gPresentation.palette) {
        SelectPalette(step->memoryDC, gPresentation.palette, FALSE);
        RealizePalette(step->memoryDC);
    }

    int16_t dh = AddedHeight(s.width, s.height, s.grow);
    int16_t shownWidth = Add(s.width, s.grow), shownHeight = Add(s.height, dh);
    int16_t left = Half(Add(sw, -shownWidth)), top = Half(Add(sh, -shownHeight));
    SetStretchBltMode(step->windowDC, COLORONCOLOR);
    HGDIOBJ former = SelectObject(step->memoryDC, gPresentation.screenBitmaps[0]);
    StretchBlt(step->windowDC, left, top, shownWidth, shownHeight, step->memoryDC, 0, 0, s.width,
               s.height, SRCCOPY);
    if (former) SelectObject(step->memoryDC, former);

    if (s.movingRight) {
        if (s.zoomPhase == 0 || s.grow < 0) {
            s.grow = Add(s.grow, value);
        } else {
            s.zoomPhase = 7;
            StartShowTimer(step->window, kHoldMs);
        }
        bool widthLimits = static_cast<double>(s.height) / sh < static_cast<double>(s.width) / sw;
        if (widthLimits ? s.grow >= s.width * 0.4 : dh >= s.height * 0.4) s.movingRight = 0;
    } else {
        // The border of what was just drawn, so the next, smaller picture leaves no ring.
        int16_t right = Half(Add(sw, shownWidth)), bottom = Half(Add(sh, shownHeight));
        POINT border[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
        DrawLines(step->windowDC, border, 5);
        s.grow = Add(s.grow, -value);
        if (s.grow <= -(static_cast<double>(s.width) * 0.9)) {
            s.movingRight = 1;
            s.zoomPhase = 1;
        }
    }
    if (s.zoomPhase != 7) StartShowTimer(step->window, kNextTick);
}

int16_t TelescopeWaits() { return !gShell.timerFired; }

void SequencedStep(StepContext* step) {
    ShowState& s = gShow;
    const int16_t sw = gShell.screenWidth;
    if (s.started && !SpeedGate()) return;
    if (s.x == 0 && !SequencedNewCycle(step)) return;
    ErasePen(step, static_cast<int16_t>(2 * s.step));
    if (!s.pending) return;

    const bool palette = gShell.paletteDisplay != 0;
    const int16_t w0 = palette ? s.w1 : s.w0, h0 = palette ? s.h1 : s.h0;
    s.x1 = Add(sw, -s.x);
    CopySlot(step, palette ? 1 : 0, s.x, s.y, w0, h0);
    CopySlot(step, 1, s.x1, s.y1, s.w1, s.h1);

    // The trailing edges: picture 0 moves right while moving right is 1, picture 1 left.
    if (s.movingRight) {
        POINT left0[] = {{s.x, s.y}, {s.x, Add(s.y, h0)}};
        POINT right1[] = {{Add(s.x1, s.w1), s.y1}, {Add(s.x1, s.w1), Add(s.y1, s.h1)}};
        DrawLines(step->windowDC, left0, 2);
        DrawLines(step->windowDC, right1, 2);
        s.x = Add(s.x, s.step);
    } else {
        POINT left1[] = {{s.x1, s.y1}, {s.x1, Add(s.y1, s.h1)}};
        POINT right0[] = {{Add(s.x, w0), s.y}, {Add(s.x, w0), Add(s.y, h0)}};
        DrawLines(step->windowDC, left1, 2);
        DrawLines(step->windowDC, right0, 2);
        s.x = Add(s.x, -s.step);
    }

    if (s.x >= sw) {
        // Across: the two pictures swap halves and travel back.
        ClearScreen(step->window);
        s.movingRight = 0;
        s.y = LowerHalfTop(h0);
        s.y1 = UpperHalfTop(s.h1);
    }
}

void SideShowStep(StepContext* step) {
    ShowState& s = gShow;
    if (!s.started || !s.pending) {
        s.started = 1;
        if (!FetchNextPicture(step->window)) return;
        FitPictureSize(1.0f, &s.width, &s.height);
        s.x = static_cast<int16_t>(-s.width);  // just off the left edge
        s.y = Centred(gShell.screenHeight, s.height);
        SpeedStep();
        if (!MakeScreenBitmap(0, s.width, s.height, step->memoryDC, step->windowDC)) return;
        s.pending = 1;
    }
    ErasePen(step, static_cast<int16_t>(2 * s.step));
    if (!SpeedGate()) return;
    CopySlot(step, 0, s.x, s.y, s.width, s.height);
    POINT left[] = {{s.x, s.y}, {s.x, Add(s.y, s.height)}};
    DrawLines(step->windowDC, left, 2);
    s.x = Add(s.x, s.step);
    if (s.x >= gShell.screenWidth) {
        ClearScreen(step->window);
        s.pending = 0;
    }
}
