// The WinHelp stand-in keeps a record of its calls, so tests can see that help was asked
// for and with what.
#pragma once

#include <string>
#include <vector>

#include "api.h"

namespace glim::user::dialogs {

struct HelpCall {
    HWND window;
    std::string file;
    UINT command;
    DWORD data;
};

const std::vector<HelpCall>& help_calls();
void clear_help_calls();
// The window showing a help text, or 0.
HWND help_window();

}  // namespace glim::user::dialogs
