// The setup dialog, run when the saver is started with /c.
#pragma once

#include "platform/api.h"

void RunSetup(HWND owner);
