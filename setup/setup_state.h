// What the setup dialog keeps while it runs: the speed bar's maximum, the remembered
// directory, the logo button's flags, and the GDI objects that RunSetup owns.
#pragma once

#include "platform/api.h"

struct SetupState {
    int16_t speedMaximum = 60;
    char rememberedDirectory[128] = "";
    int16_t directoryRecorded = 0;
    int16_t logoPressed = 0;      // the mouse is captured after a press on the logo
    int16_t logoDrawnPressed = 0;  // the pressed look is on screen
    HBITMAP logo = 0;
    HFONT font = 0;  // Arial, height -10; the colour dialog uses it too
};

extern SetupState gSetup;

UINT OPENFILEHOOK(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void UpdateSpeedControl(HWND dialog, HWND scrollBar);
