// The unlock prompt that a protected show raises on activity, and the notice after a
// refused entry. Both close by themselves after 6 seconds without input, so an unattended
// screen falls back to the running show.
#pragma once

#include "platform/api.h"

// 1 right password, 2 wrong, 0 cancelled or timed out.
int16_t ShowPasswordPrompt(HWND owner);
void ShowWrongPasswordNotice(HWND owner);
