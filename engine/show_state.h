// The display engine's record of the running mode, and the few values the engine keeps
// beside it for the whole run of the program.
#pragma once

#include "platform/api.h"

struct ShowState {
    int16_t started = 0;  // 0 until the mode has done its first step
    int16_t x = 0, y = 0;  // top-left corner of the picture on screen
    int16_t width = 0, height = 0;  // the picture of slot 0 as shown
    int16_t step = 0;  // pixels per move
    int16_t delayCount = 0;  // steps since the last drawn step
    int16_t movingRight = 1;  // mode 4: 1 while growing
    int16_t movingUp = 1;
    int16_t edgeCount = 0;  // steps at a screen edge since the last clearing
    int16_t grow = 0;
    int16_t zoomPhase = 0;  // 0 first zoom, 1 second zoom, 7 holding
    int16_t pending = 0;  // a picture waits to be shown or is on its way
    int16_t needPicture = 1;
    int16_t tileIndex = 0;
    int16_t implosionStep = 0, implosionPhase = 0;
    // Seconds still to count when an interval is too long for one 16-bit timer period.
    uint16_t intervalSecondsLeft = 0;
    // The second picture of the two-picture mode; its first picture is at x, y.
    int16_t x1 = 0, y1 = 0;
    int16_t w0 = 0, h0 = 0, w1 = 0, h1 = 0;
    // The latest error came while mode 5 carried its picture over, not from the picture
    // named in gNameBuffer, which is still to be loaded.
    int16_t carryOverFailed = 0;
};

extern ShowState gShow;

// GetTickCount at the first step of the show; input stamped shortly after it is not
// taken as the user's.
extern DWORD gShowStartTime;

// The file name of the picture to load next, relative to the picture's directory.
extern char gNameBuffer[256];

// Back to the start of a show (tests run several shows in one process).
void ResetShowState();
