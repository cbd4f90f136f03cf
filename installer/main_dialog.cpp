// "MAINDIALOG": the Windows path, confirmed for Install, Uninstall or Exit. Uninstall is
// done here, before the dialog ends.
#include <cstdio>

#include "installer/installer.h"

namespace {

const char kDefaultPath[] = "C:\\  Windows";
HFONT gDialogFont = 0;

BOOL OpenMainDialog(HWND dialog) {
    static const int kFontControls[] = {kPathPrompt, kPathLabel, kChoicePrompt, kPathField};
    gDialogFont = CreateDialogFont();
    SetDialogFont(dialog, gDialogFont, kFontControls, sizeof kFontControls / sizeof kFontControls[0]);
    SendDlgItemMessage(dialog, kPathField, WM_SETTEXT, 0, PointerParam(kDefaultPath));
    SendDlgItemMessage(dialog, kPathField, EM_LIMITTEXT, kPathFieldRoom, 0);
    // The default text is 12 characters long, both blanks included, so this selects all of it and
    // the first key typed replaces it. Another default needs another number here.
    SendDlgItemMessage(dialog, kPathField, EM_SETSEL, 0, MAKELPARAM(0, 12));
    CentreOnDesktop(dialog);
    SetFocus(GetDlgItem(dialog, kPathField));
    return FALSE;  // the focus stays in the path field
}

// An existing directory passes, and so does a file of that name.
bool WindowsPathExists() {
    FindData found;
    return DosFindFirst(gInstaller.windowsPath, FA_DIREC, &found) == DOS_OK;
}

void Uninstall() {
    char path[sizeof gInstaller.windowsPath + 16];
    std::snprintf(path, sizeof path, "%s\\%s", gInstaller.windowsPath, kSaverFile);
    DosDeleteFile(path);
    std::snprintf(path, sizeof path, "%s\\%s", gInstaller.windowsPath, kHelpFile);
    DosDeleteFile(path);
    std::snprintf(path, sizeof path, "%s\\CONTROL.INI", gInstaller.windowsPath);
    FindData found;
    if (DosFindFirst(path, 0, &found) == DOS_OK) {
        // A null key deletes the whole section. Looking for the file first means that nothing is
        // written where there is no CONTROL.INI.
        WritePrivateProfileString(kSettingsSection, nullptr, nullptr, path);
    }
}

BOOL ChooseAction(HWND dialog, WPARAM id) {
    // The numbers of Install and Exit equal IDOK and IDCANCEL, so Enter and Escape can arrive here
    // as these choices. Commands from the path field carry another id and are left alone.
    if (id != kInstallCommand && id != kExitCommand && id != kUninstallCommand) return FALSE;
    char text[kPathFieldRoom] = {};
    SendDlgItemMessage(dialog, kPathField, WM_GETTEXT, sizeof text, PointerParam(text));
    CleanWindowsPath(text, gInstaller.windowsPath);
    // Exit needs no valid path. For the other two, a path that is not found keeps the dialog open,
    // with its font still in use.
    if (id != kExitCommand && !WindowsPathExists()) {
        SetFocus(GetDlgItem(dialog, kPathField));
        return TRUE;
    }
    if (id == kUninstallCommand) Uninstall();
    DeleteObject(gDialogFont);
    gDialogFont = 0;
    EndDialog(dialog, id);
    return TRUE;
}

}  // namespace

void CleanWindowsPath(const char* text, char* path) {
    int length = 0;
    if (text[0]) path[length++] = text[0];
    for (int i = 1; text[0] && text[i]; ++i) {
        if (text[i] != ' ') path[length++] = text[i];
    }
    path[length] = 0;
}

BOOL MAINDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OpenMainDialog(dialog);
    case WM_COMMAND: return ChooseAction(dialog, wParam);
    default: return FALSE;
    }
}
