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
// DialogBox of one of the program's templates, through a procedure instance.
int RunDialog(unsigned templateId, HWND owner, DLGPROC procedure);
void ShowMessage(HWND owner);
// The same message, closing by itself after `waitMs` as if OK had been pressed.
void ShowPassingMessage(HWND owner, UINT waitMs);
// What the message dialog and the wrong-password notice share: the place at 0.4 of the
// room the screen leaves around the dialog, icon 142 painted at 8,8, and OK or Cancel
// (Escape) ending the dialog with 0.
void PlaceAtTwoFifths(HWND dialog);
BOOL PaintMessageIcon(HWND dialog);
BOOL CloseMessageDialog(HWND dialog, WPARAM id);
int16_t CheckColorDepth(HWND window);
void ShowHelp(HWND owner, UINT command, DWORD data);
