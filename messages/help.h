// Help: the help file opened at a window position of its own, the user's put back after.
#pragma once

#include "platform/api.h"

void ShowHelp(HWND owner, UINT command, DWORD data);
