// The shared error state, the message dialog, the colour-depth check and help.
#pragma once

#include "platform/api.h"

enum : uint16_t {
    kErrorNone = 0,
    kErrorPictureUnreadable = 1,
    kErrorCreateFailed = 2,
    kErrorTooFewColours = 3,
    kErrorNotConfigured = 4,
    kErrorInputDuringLoad = 10,
};

extern uint16_t ErrorState;
extern char gErrorFileName[50];  // the picture named by message 1601

// Records state 1 for `name` (cut to 49 characters).
void SetFileError(const char* name);
void ShowMessage(HWND owner);
// Keeps the dialog's size and moves it to 0.4 of the room the screen leaves around it.
void PlaceAtTwoFifths(HWND dialog);
int16_t CheckColorDepth(HWND window);
void ShowHelp(HWND owner, UINT command, DWORD data);
