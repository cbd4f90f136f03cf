// The Change Password dialog of the setup dialog's "Set &Password..." button.
#pragma once

#include "platform/api.h"

// Asks for the old password when one is stored, then for the new one twice, and stores it.
// 1 after a new password was stored, 2 on Cancel.
int16_t ShowChangePassword(HWND owner);
