// Help opens with a window position of its own; the user's position in WIN.INI is put
// back afterwards.
#include <cstdio>

#include "messages/help.h"
#include "shell/settings.h"

namespace {
const char kHelpSection[] = "Windows Help";
const char kHelpKey[] = "M_WindowPosition";
const char kHelpFile[] = "WIN.INI";
const char kDefaultPosition[] = "[4,4,638,480,0]";
const int16_t kDefaultNumbers[5] = {4, 4, 638, 480, 0};
const int16_t kHelpNumbers[5] = {3, 4, 360, 488, 0};

void WritePosition(const int16_t* numbers) {
    char text[64];
    std::snprintf(text, sizeof text, "[%d,%d,%d,%d,%d]", numbers[0], numbers[1], numbers[2],
                  numbers[3], numbers[4]);
    WritePrivateProfileString(kHelpSection, kHelpKey, text, kHelpFile);
}
}  // namespace

void ShowHelp(HWND owner, UINT command, DWORD data) {
    char position[50];
    GetPrivateProfileString(kHelpSection, kHelpKey, kDefaultPosition, position, sizeof position,
                            kHelpFile);
    int16_t saved[5];
    for (int16_t i = 0; i < 5; ++i) saved[i] = ParseListValue(i, position, kDefaultNumbers[i]);
    WritePosition(kHelpNumbers);
    WinHelp(owner, "glimhelp.hlp", command, data);
    WritePosition(saved);
}
