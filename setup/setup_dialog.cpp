// The setup dialog is the platform's Open File dialog on the template NEWDLG, with
// OPENFILEHOOK driving the saver's own controls. Only OK on a picture file writes the
// settings; every GDI object the setup made is deleted whichever way it ends.
#include "setup/setup_dialog.h"

#include <cstdio>
#include <cstring>

#include "engine/presentation.h"
#include "pictures/names.h"
#include "resources/resource_ids.h"
#include "setup/setup_state.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

namespace {

const DWORD kRecordSize = 72;  // OPENFILENAME as Windows 3.1 lays it out
const char kFilter[] =
    " (*.BMP)\0*.BMP\0 (*.JPG)\0*.JPG\0 (*.GIF)\0*.GIF\0 All Types\0*.BMP;*.JPG;*.GIF\0";
const char kTitle[] = "Glimmerframes SetUp";
const char kNotSaved[] = "The settings could not be saved in C:\\WINDOWS\\CONTROL.INI.";

char gFileBuffer[128];
char gInitialDirectory[256];

// "c:\pics\cat.bmp" gives the directory "c:\pics" and the name "cat.bmp"; a file in the
// root keeps the backslash with the directory.
void SplitPicturePath(const char* path) {
    gFileBuffer[0] = '\0';
    gInitialDirectory[0] = '\0';
    if (std::strlen(path) < 8 || path[2] != '\\') return;
    const char* last = std::strrchr(path, '\\');
    std::snprintf(gFileBuffer, sizeof gFileBuffer, "%s", last + 1);
    int directoryLength = last == path + 2 ? 3 : static_cast<int>(last - path);
    std::snprintf(gInitialDirectory, sizeof gInitialDirectory, "%.*s", directoryLength, path);
}

// 0 when a key could not be written (the platform says on stderr where and why).
BOOL WriteSettings(const char* path) {
    char vals[64], colour[64];
    std::snprintf(vals, sizeof vals, "[%d,%d,%d,%d]", gSettings.mode, gSettings.value, gSettings.fileType,
                  gSettings.random * 2 + gSettings.isProtected);
    std::snprintf(colour, sizeof colour, "[%d,%d,%d]", gSettings.red, gSettings.green, gSettings.blue);
    return WritePrivateProfileString(kSettingsSection, "Bmp", path, kSettingsFile) &&
           WritePrivateProfileString(kSettingsSection, "Vals", vals, kSettingsFile) &&
           WritePrivateProfileString(kSettingsSection, "bCol", colour, kSettingsFile);
}

void DeleteIfHeld(HGDIOBJ* object) {
    if (*object) DeleteObject(*object);
    *object = 0;
}

void DeleteSetupObjects() {
    DeleteIfHeld(&gSetup.font);
    DeleteIfHeld(&gShell.backgroundBrush);
    DeleteIfHeld(&gPresentation.palette);
    DeleteIfHeld(&gSetup.logo);
}

}  // namespace

void RunSetup(HWND owner) {
    char picture[255];
    GetPrivateProfileString(kSettingsSection, "Bmp", kDefaultPicture, picture, sizeof picture, kSettingsFile);
    SplitPicturePath(picture);

    OPENFILENAME request = {};
    request.lStructSize = kRecordSize;
    request.hwndOwner = owner;
    request.hInstance = gShell.instance;
    request.lpstrFilter = kFilter;
    request.nFilterIndex = static_cast<DWORD>(gSettings.fileType);
    request.lpstrFile = gFileBuffer;
    request.nMaxFile = sizeof gFileBuffer;
    request.lpstrInitialDir = gInitialDirectory;
    request.lpstrTitle = kTitle;
    request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK;
    request.lpstrDefExt = "*";
    FARPROC hook = MakeProcInstance(reinterpret_cast<FARPROC>(&OPENFILEHOOK), gShell.instance);
    request.lpfnHook = reinterpret_cast<LPOFNHOOKPROC>(hook);
    request.lpTemplateName = kDialogSetupName;

    BOOL chosen = GetOpenFileName(&request);
    FreeProcInstance(hook);
    // A choice that silently goes nowhere would only show as the old settings next time.
    if (chosen && PictureTypeOfName(gFileBuffer) != 0 && !WriteSettings(gFileBuffer)) {
        MessageBox(owner, kNotSaved, kTitle, MB_OK | MB_ICONHAND);
    }
    DeleteSetupObjects();
}
