// The shell's state: one instance for the run of the program, shared with the engine.
#pragma once

#include "platform/api.h"

struct ShellState {
    HWND savedFocus = 0;
    HINSTANCE instance = 0;
    HWND window = 0;  // the saver window
    int16_t screenWidth = 0;
    int16_t screenHeight = 0;
    HBRUSH backgroundBrush = 0;
    int16_t setupMode = 0;
    int16_t timerFired = 0;
    POINT referencePoint = {0, 0};
    HCURSOR savedCursor = 0;
    int16_t screenSaveCount = 0;
    int16_t passwordGiven = 0;  // the right password was typed: a protected show may end
    int16_t paletteDisplay = 0;
};

extern ShellState gShell;

// "/c" or "-c" in either case, whatever follows, opens setup; anything else shows.
int16_t IsSetupCommandLine(const char* commandLine);

LRESULT MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
