// The unlock prompt shown when a protected show sees activity.
#pragma once

#include "platform/api.h"

// 1 right password, 2 wrong, 0 cancelled or timed out.
int16_t ShowPasswordPrompt(HWND owner);
void ShowWrongPasswordNotice(HWND owner);
