// The logo of the setup dialog as a push button: its WM_PAINT, WM_LBUTTONDOWN, WM_MOUSEMOVE
// and WM_LBUTTONUP, each given the dialog and the message's lParam.
#pragma once

#include "platform/api.h"

void PaintLogoButton(HWND dialog);
void PressLogoButton(HWND dialog, LPARAM point);
void DragLogoButton(HWND dialog, LPARAM point);
void ReleaseLogoButton(HWND dialog, LPARAM point);
