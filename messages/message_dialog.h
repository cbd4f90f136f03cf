// The saver's message dialog (strings 1601 to 1604, for the error state) and what the
// dialogs of the saver share to run and place themselves.
#pragma once

#include "platform/api.h"

// DialogBox of one of the program's templates, through a procedure instance.
int RunDialog(unsigned templateId, HWND owner, DLGPROC procedure);
void ShowMessage(HWND owner);
// What the message dialog and the wrong-password notice share: the place at 0.4 of the
// room the screen leaves around the dialog, icon 142 painted at 8,8, and OK or Cancel
// (Escape) ending the dialog with 0.
void PlaceAtTwoFifths(HWND dialog);
BOOL PaintMessageIcon(HWND dialog);
BOOL CloseMessageDialog(HWND dialog, WPARAM id);
