// The frame of every step of the show: the window's context and a memory context around
// one step of the chosen mode, the preparation of the show on the first step, and the
// reaction to the shared error state at the end. Nothing is kept between steps but the
// screen bitmaps and the palette.
#include "engine/show_step.h"

#include <cstring>

#include "engine/display_modes.h"
#include "engine/left_out_pictures.h"
#include "engine/presentation.h"
#include "engine/show_state.h"
#include "messages/error_state.h"
#include "messages/message_dialog.h"
#include "pictures/file_list.h"
#include "pictures/names.h"
#include "pictures/picture.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

namespace {

// The modes, by their value in "Vals".
const DisplayMode kModes[] = {
    {nullptr, nullptr},                  // 0: draws nothing
    {TraverseStep, nullptr},             // 1 "Traverse"
    {BilliardStep, nullptr},             // 2 "Billiard Style"
    {SimpleViewerStep, nullptr},         // 3 "Simple Viewer"
    {TelescopeStep, TelescopeWaits},     // 4 "Telescope"
    {SequencedStep, nullptr},            // 5 "Sequenced"
    {SlideShowStep, IntervalWaits},      // 6 "Slide Show"
    {TileDisplayStep, IntervalWaits},    // 7 "Tile Display"
    {SideShowStep, nullptr},             // 8 "Side Show"
    {ImplosionStep, IntervalWaits},      // 9 "Implosion"
};

// Input that waited before the show began is not the user's answer to it.
void DiscardWaitingInput(HWND window) {
    MSG msg;
    while (PeekMessage(&msg, window, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {}
    while (PeekMessage(&msg, window, WM_KEYDOWN, WM_SYSKEYDOWN, PM_REMOVE)) {}
    while (PeekMessage(&msg, window, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {}
}

// Makes the chosen picture's drive and directory current and leaves its bare name in the
// name buffer. A path without a backslash is taken as a bare name in the current one.
void EnterPictureDirectory(const char* path) {
    const char* slash = std::strrchr(path, '\\');
    if (!slash) {
        std::strncpy(gNameBuffer, path, sizeof gNameBuffer - 1);
        gNameBuffer[sizeof gNameBuffer - 1] = '\0';
        return;
    }
    std::strncpy(gNameBuffer, slash + 1, sizeof gNameBuffer - 1);
    gNameBuffer[sizeof gNameBuffer - 1] = '\0';

    char directory[256];
    size_t length = static_cast<size_t>(slash - path);
    if (length == 2) length = 3;  // "C:\" keeps its backslash: the root
    if (length > sizeof directory - 1) length = sizeof directory - 1;
    std::memcpy(directory, path, length);
    directory[length] = '\0';

    char drive = LowerLetter(path[0]);
    if (path[0] != '\0' && path[1] == ':' && drive >= 'a' && drive <= 'z')
        DosSelectDisk(drive - 'a');
    DosChangeDirectory(directory);
}

void PrepareShow(HWND window, HDC windowDC) {
    char path[255];
    GetPrivateProfileString(kSettingsSection, "Bmp", kDefaultPicture, path, sizeof path,
                            kSettingsFile);
    if (SameName(path, kDefaultPicture)) ErrorState = kErrorNotConfigured;

    // "*" and the path's last four characters: "*.jpg" for C:\PICS\ROSE.jpg.
    size_t length = std::strlen(path);
    const char* tail = path + (length > 4 ? length - 4 : 0);
    gFileList.pattern[0] = '*';
    std::strncpy(gFileList.pattern + 1, tail, 4);
    gFileList.pattern[5] = '\0';
    // A ".jpeg" picture walks the JPEG pattern, which finds that spelling too.
    if (IsJpegSpelling(path)) std::strcpy(gFileList.pattern, "*.jpg");

    if (SameName(gFileList.pattern, "*.jpg")) ShowLoadingLogo(windowDC);
    gShowStartTime = GetTickCount();
    DiscardWaitingInput(window);
    EnterPictureDirectory(path);
    srand15(static_cast<unsigned>(TimeOfDaySeconds() & 0xFFFF));
    if (ErrorState != kErrorNone) return;

    gFileList.index = 0;
    // A chosen picture that failed in a protected show is not looked for again: the walk
    // starts at the directory's first picture.
    if (IsLeftOut(gNameBuffer))
        StepBack();
    else
        Open(gNameBuffer);
    if (ErrorState != kErrorNone || gSettings.mode >= 4) return;
    if (gSettings.random) Advance(gNameBuffer, gFileList.pattern);
    // The preparation repeats until a mode has started, so a picture held from the last
    // round is let go before it is loaded again.
    ReleasePicture(&gPicture);
    LoadPicture(&gPicture, gNameBuffer, window);
}

// A protected show outlives its errors: the picture that failed is left out and the show
// goes on with the next one; a failure that was no picture's leaves nothing out. A single-picture mode, or a show that is not configured, has
// no next one and keeps the background colour, as does a show whose pictures all failed.
void GoOnWithoutThePicture(HWND window) {
    uint16_t error = ErrorState;
    const bool pictureFailed = !gShow.carryOverFailed;
    ErrorState = kErrorNone;
    ReleasePicture(&gPicture);
    gShow.pending = 0;
    gShow.needPicture = 1;
    gShow.carryOverFailed = 0;
    if (error == kErrorNotConfigured || gSettings.mode < 4 || gSettings.mode > 9)
        ShowNothingMore();
    else if (pictureFailed)
        LeaveOutPicture(gNameBuffer);
    if (NothingLeftToShow()) ClearScreenNow(window);
}

void ActOnError(HWND window) {
    if (gSettings.isProtected && ErrorState == kErrorInputDuringLoad) {
        ErrorState = kErrorNone;
        if (gSettings.mode == 5) gShow.pending = 0;
        ReleasePicture(&gPicture);
        StepBack();
        // Taken as a key press: the password prompt; the show goes on with the same picture.
        SendMessage(window, WM_KEYDOWN, 0, 0);
        return;
    }
    // The state waits for the window to be active again.
    if (GetActiveWindow() != window) return;
    // Unattended, a protected show must not keep a picture's name on screen: its message goes
    // by itself after the prompt's own wait, as if it had been read.
    if (ErrorState != kErrorInputDuringLoad) {
        if (gSettings.isProtected) ShowPassingMessage(window, kDialogWaitMs);
        else ShowMessage(window);
    }
    // The show may have ended while the message was up.
    if (!IsWindow(window)) return;
    if (gSettings.isProtected) {
        GoOnWithoutThePicture(window);
        return;
    }
    ClearScreenNow(window);
    PostMessage(window, WM_CLOSE, 0, 0);
}

}  // namespace

DisplayMode DisplayModeFor(int16_t mode) {
    if (mode < 0 || mode >= static_cast<int16_t>(sizeof kModes / sizeof kModes[0]))
        return {nullptr, nullptr};
    return kModes[mode];
}

int16_t ShowWaitsForTimer() {
    if (!gShow.started || ErrorState != kErrorNone) return 0;
    TimerWait waits = DisplayModeFor(gSettings.mode).waits;
    return waits && waits();
}

void ShowStep(HWND window) {
    if (NothingLeftToShow()) return;
    StepContext step;
    step.window = window;
    step.windowDC = GetDC(window);
    if (gPresentation.palette) {
        gPresentation.oldPalette = SelectPalette(step.windowDC, gPresentation.palette, FALSE);
        RealizePalette(step.windowDC);
    }

    if (!gShow.started) PrepareShow(window, step.windowDC);

    step.memoryDC = CreateCompatibleDC(step.windowDC);
    if (step.memoryDC && ErrorState == kErrorNone) {
        ModeStep mode = DisplayModeFor(gSettings.mode).step;
        if (mode) mode(&step);
    }

    if (gPresentation.palette) {
        SelectPalette(step.windowDC, gPresentation.oldPalette, FALSE);
        if (step.memoryDC) SelectPalette(step.memoryDC, gPresentation.oldPalette, FALSE);
    }
    if (step.memoryDC) DeleteDC(step.memoryDC);
    ReleaseStepPen(&step);
    ReleaseDC(window, step.windowDC);

    if (ErrorState != kErrorNone) ActOnError(window);
}
