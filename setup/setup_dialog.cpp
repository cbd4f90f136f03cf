#include "setup/setup_dialog.h"

void RunSetup(HWND owner) {}
