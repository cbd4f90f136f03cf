// The modes that show each picture for an interval: "Slide Show" one at a time in the
// middle of the cleared screen, "Tile Display" six at a time in tiles of a third of the
// width and half the height, "Implosion" growing into view from its four corners. Each
// fetches (decodes) the next picture in the step right after showing one, so decoding
// overlaps the interval, and shows it when timer 100 fires; in between, steps do nothing.
#include "engine/display_modes.h"

#include "engine/presentation.h"
#include "engine/show_state.h"
#include "messages/error_state.h"
#include "pictures/picture.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

namespace {

const int16_t kTiles = 6;
const int16_t kLastRevealStep = 110;  // the reveal ends after this many steps at the latest

// A picture stays value + 1 seconds. The timer's period is a 16-bit count of milliseconds,
// so up to value 64 one period does; a longer interval (only a hand-edited "Vals" holds one)
// runs a one-second timer whose ticks are counted, and lasts value + 1 seconds all the same.
void StartIntervalTimer(HWND window) {
    int32_t seconds = gSettings.value + 1;
    if (seconds * 1000 > 0xFFFF) {
        gShow.intervalSecondsLeft = static_cast<uint16_t>(seconds);  // at most 32768
        StartShowTimer(window, 1000);
        return;
    }
    gShow.intervalSecondsLeft = 0;
    StartShowTimer(window, static_cast<uint16_t>(seconds * 1000));
}

// 1 when the interval has passed; a tick of a counted interval is used up here.
int16_t IntervalPassed() {
    if (!gShell.timerFired) return 0;
    if (gShow.intervalSecondsLeft > 1) {
        --gShow.intervalSecondsLeft;
        gShell.timerFired = 0;
        return 0;
    }
    return 1;
}

void FitCentred() {
    ShowState& s = gShow;
    FitPictureSize(1.0f, &s.width, &s.height);
    s.x = Centred(gShell.screenWidth, s.width);
    s.y = Centred(gShell.screenHeight, s.height);
}

void PlaceInTile() {
    ShowState& s = gShow;
    if (s.tileIndex == kTiles) s.tileIndex = 0;  // the seventh picture covers the first
    HalfHeightSize(&s.width, &s.height);
    int16_t column = static_cast<int16_t>(s.tileIndex % 3);
    s.x = static_cast<int16_t>(static_cast<int16_t>(column * gShell.screenWidth) / 3);
    s.y = s.tileIndex < 3 ? 0 : static_cast<int16_t>(gShell.screenHeight / 2);
}

// What a mode's showing of the waiting picture came to.
enum ShowResult { kShowFailed, kShown, kStillRevealing };

// The shape every timed mode shares: fetch when a picture is needed, show it when the
// interval has passed (the first one at once), and start the interval again once it
// stands on the screen.
void TimedStep(StepContext* step, void (*place)(), ShowResult (*show)(StepContext*)) {
    ShowState& s = gShow;
    if (s.needPicture) {
        if (!FetchNextPicture(step->window)) return;
        place();
        s.needPicture = 0;
        s.pending = 1;
    }
    if (s.pending && (!s.started || IntervalPassed())) {
        ShowResult result = show(step);
        if (result == kShowFailed) {
            // Input cut the bitmap short and let the picture go: it is fetched again.
            if (ErrorState == kErrorInputDuringLoad) s.needPicture = 1, s.pending = 0;
            return;
        }
        if (result == kShown) {
            StartIntervalTimer(step->window);
            s.needPicture = 1;
            s.pending = 0;
        }
    }
    if (!s.started) s.started = 1;
}

int16_t MakeSlotZero(StepContext* step) {
    return MakeScreenBitmap(0, gShow.width, gShow.height, step->memoryDC, step->windowDC);
}

ShowResult ShowSlide(StepContext* step) {
    ShowState& s = gShow;
    if (!MakeSlotZero(step)) return kShowFailed;
    HGDIOBJ former = SelectObject(step->memoryDC, gPresentation.screenBitmaps[0]);
    ClearScreenNow(step->window);
    BitBlt(step->windowDC, s.x, s.y, s.width, s.height, step->memoryDC, 0, 0, SRCCOPY);
    if (former) SelectObject(step->memoryDC, former);
    return kShown;
}

ShowResult ShowTile(StepContext* step) {
    ShowState& s = gShow;
    if (!MakeSlotZero(step)) return kShowFailed;
    HGDIOBJ former = SelectObject(step->memoryDC, gPresentation.screenBitmaps[0]);
    const int16_t tileWidth = static_cast<int16_t>(gShell.screenWidth / 3);
    const int16_t tileHeight = static_cast<int16_t>(gShell.screenHeight / 2);
    // A picture that leaves part of its tile free stands centred on the cleared tile; one
    // that fills it covers the last picture there (and may run over the next tile).
    if (tileWidth > s.width || tileHeight > s.height) {
        RECT tile = {s.x, s.y, Add(s.x, tileWidth + 1), Add(s.y, tileHeight)};
        FillRect(step->windowDC, &tile, gShell.backgroundBrush);
        if (tileWidth > s.width) s.x = Add(s.x, (tileWidth - s.width) / 2);
        if (tileHeight > s.height) s.y = Add(s.y, (tileHeight - s.height) / 2);
    }
    BitBlt(step->windowDC, s.x, s.y, s.width, s.height, step->memoryDC, 0, 0, SRCCOPY);
    if (former) SelectObject(step->memoryDC, former);
    s.tileIndex = Add(s.tileIndex, 1);
    return kShown;
}

// One step of the reveal: the picture drawn through four ellipses centred on its corners,
// each one sixtieth of seven eighths of its size wider than in the last step. 1 when the
// top-left ellipse has reached the screen's middle or the reveal has run its course.
int16_t RevealStep(StepContext* step) {
    ShowState& s = gShow;
    HGDIOBJ former = SelectObject(step->memoryDC, gPresentation.screenBitmaps[0]);
    int16_t eighthWidth = static_cast<int16_t>(s.width >> 3);
    int16_t eighthHeight = static_cast<int16_t>(s.height >> 3);
    int16_t dx = static_cast<int16_t>((s.width - eighthWidth) / 60);
    int16_t dy = static_cast<int16_t>((s.height - eighthHeight) / 60);
    if (dx < 1) dx = 1;
    if (dy < 1) dy = 1;
    int16_t ew = Add(eighthWidth, s.implosionStep * dx);
    int16_t eh = Add(eighthHeight, s.implosionStep * dy);
    int16_t halfWidth = static_cast<int16_t>(static_cast<uint16_t>(ew) >> 1);
    int16_t halfHeight = static_cast<int16_t>(static_cast<uint16_t>(eh) >> 1);

    const int16_t right = Add(s.x, s.width), bottom = Add(s.y, s.height);
    const POINT corners[4] = {{s.x, s.y}, {right, s.y}, {s.x, bottom}, {right, bottom}};
    HRGN ellipses[4];
    for (int i = 0; i < 4; ++i)
        ellipses[i] = CreateEllipticRgn(corners[i].x - halfWidth, corners[i].y - halfHeight,
                                        corners[i].x + halfWidth, corners[i].y + halfHeight);
    HRGN picture = CreateRectRgn(s.x, s.y, right, bottom);
    BOOL hit = PtInRegion(ellipses[0], gShell.screenWidth / 2, gShell.screenHeight / 2);
    for (HRGN ellipse : ellipses) {
        CombineRgn(ellipse, ellipse, picture, RGN_AND);
        SelectClipRgn(step->windowDC, ellipse);
        BitBlt(step->windowDC, s.x, s.y, s.width, s.height, step->memoryDC, 0, 0, SRCCOPY);
    }
    for (HRGN ellipse : ellipses) DeleteObject(ellipse);
    DeleteObject(picture);

    int16_t done = s.implosionStep > kLastRevealStep || hit;
    if (done) {
        s.implosionStep = 0;
        SelectClipRgn(step->windowDC, 0);
    } else {
        s.implosionStep = Add(s.implosionStep, 1);
    }
    if (former) SelectObject(step->memoryDC, former);
    // The next step goes on with the reveal without waiting for the timer.
    gShell.timerFired = 1;
    return done;
}

ShowResult ShowImploding(StepContext* step) {
    ShowState& s = gShow;
    if (s.implosionPhase == 0) {
        if (!MakeSlotZero(step)) return kShowFailed;
        ClearScreenNow(step->window);
        s.implosionPhase = 1;
    }
    if (!RevealStep(step)) return kStillRevealing;
    CopySlot(step, 0, s.x, s.y, s.width, s.height);
    s.implosionPhase = 0;
    return kShown;
}

}  // namespace

int16_t IntervalWaits() { return !gShow.needPicture && gShow.pending && !gShell.timerFired; }

void SlideShowStep(StepContext* step) { TimedStep(step, FitCentred, ShowSlide); }

void TileDisplayStep(StepContext* step) { TimedStep(step, PlaceInTile, ShowTile); }

void ImplosionStep(StepContext* step) { TimedStep(step, FitCentred, ShowImploding); }
