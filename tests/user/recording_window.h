// A window class whose procedure writes down every message it gets.
#pragma once

#include <string>
#include <vector>

#include "api.h"

namespace glim::testing {

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Everything recorded since the last clear, by all recording windows.
std::vector<Received>& received();
std::vector<UINT> received_messages(HWND window);
// How many of `message` the window has received.
int count_of(HWND window, UINT message);

// Registers "Recorder" (once per platform) and creates a window of it.
HWND make_recorder(DWORD style, int x, int y, int width, int height, HWND parent = 0,
                   int id = 0);
void register_recorder();

}  // namespace glim::testing
