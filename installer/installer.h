// glimsetup: copies the screen saver and its help file from the current directory into
// the Windows directory the user confirms, shows the installation notes, or uninstalls.
// Its procedures and operations, and the little state that lives for the whole run.
#pragma once

#include "platform/api.h"

// Control and template names of the two dialogs.
enum : int {
    kInstallCommand = 1,
    kExitCommand = 2,
    kUninstallCommand = 3,
    kPathField = 106,
    kPathPrompt = 110,
    kPathLabel = 111,
    kChoicePrompt = 112,
    kNotesField = 100,
    kNotesPrompt = 101,
    kNotesHeading = 20,
};
inline constexpr char kMainDialogName[] = "MAINDIALOG";
inline constexpr char kNotesDialogName[] = "DIRIGE";
inline constexpr char kIconName[] = "MAINICON";

inline constexpr char kSaverFile[] = "glimview.scr";
inline constexpr char kHelpFile[] = "glimhelp.hlp";
inline constexpr char kNotesFile[] = "dirig.txt";
inline constexpr char kSettingsSection[] = "Glimmerframes";

// The path field holds at most 29 characters; the Install step appends one backslash.
constexpr int kPathFieldRoom = 30;

struct InstallerState {
    HINSTANCE instance = 0;
    HFONT titleFont = 0;
    char windowsPath[kPathFieldRoom + 1] = {};
};
extern InstallerState gInstaller;

LRESULT MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL MAINDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DIRIGE(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

void DrawInstallerBackground(HWND window, HDC dc, int bands);
// 1 on success, 0 on failure, which it has already reported in a message box.
int CopyInstallFile(LPCSTR source, LPCSTR destination, HWND window);
void ShowInstallNotes(HWND owner);

// The field text made into the Windows path: the first character as it stands, then
// every character but blanks.
void CleanWindowsPath(const char* text, char* path);

// Both dialogs: Arial at 12 pixels on the named controls, and the dialog centred on the desktop.
HFONT CreateDialogFont();
void SetDialogFont(HWND dialog, HFONT font, const int* controls, int count);
void CentreOnDesktop(HWND dialog);
