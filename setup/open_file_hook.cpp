// The hook on the Open File dialog: it fills and follows the saver's own controls, keeps
// the edited values in the settings held in memory, and returns 0 for every message so that
// the dialog's own handling always follows.
#include <cstring>

#include "engine/presentation.h"
#include "messages/help.h"
#include "password/change_password.h"
#include "pictures/names.h"
#include "resources/resource_ids.h"
#include "setup/colour_dialog.h"
#include "setup/logo_button.h"
#include "setup/setup_state.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

namespace {

const int kModeCount = 9;
const int kModeNameSize = 20;
// The file type that accepts a picture name of any type, so CheckFileType keeps the name.
const int16_t kAllTypes = 4;

// Counts from zero, while the modes and file types in the settings count from 1; callers add the
// 1.
LRESULT Selection(HWND dialog, int id) { return SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0); }

void SetItemFont(HWND dialog, int id) { SendDlgItemMessage(dialog, id, WM_SETFONT, gSetup.font, FALSE); }

void ClearFileName(HWND dialog) { SendDlgItemMessage(dialog, kSetupFileName, WM_CLEAR, 0, 0); }

// A dialog 400 wide on a screen 640 wide goes to x = 120.
void CentreOnScreen(HWND dialog) {
    RECT rect;
    GetWindowRect(dialog, &rect);
    int16_t x = static_cast<int16_t>(static_cast<int16_t>(gShell.screenWidth - (rect.right - rect.left)) / 2);
    int16_t y = static_cast<int16_t>(static_cast<int16_t>(gShell.screenHeight - (rect.bottom - rect.top)) / 2);
    SetWindowPos(dialog, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// Fills the controls from the settings and creates the font and logo kept in gSetup. The logo must
// be there before PaintLogoButton draws it.
void InitSetup(HWND dialog) {
    for (int i = 0; i < kModeCount; ++i) {
        char name[kModeNameSize];
        // The mode names are consecutive strings in mode order, so that entry i of the list stands
        // for mode i + 1.
        LoadString(gShell.instance, kStringFirstModeName + i, name, sizeof name);
        SendDlgItemMessage(dialog, kSetupModeCombo, CB_ADDSTRING, 0, PointerParam(name));
    }
    SendDlgItemMessage(dialog, kSetupModeCombo, CB_SETCURSEL, static_cast<WPARAM>(gSettings.mode - 1), 0);
    UpdateSpeedControl(dialog, GetDlgItem(dialog, kSetupSpeedBar));

    LOGFONT font = {};
    // A negative height asks for the height of the characters rather than of the whole cell.
    font.lfHeight = -10;
    std::strcpy(font.lfFaceName, "Arial");
    // A control does not take over a font set with WM_SETFONT, so the font has to outlive the
    // controls; the colour dialog uses it as well.
    gSetup.font = CreateFontIndirect(&font);
    SetItemFont(dialog, kSetupAboutCaption);
    SetItemFont(dialog, kSetupRandom);

    CentreOnScreen(dialog);
    SendDlgItemMessage(dialog, kSetupProtected, BM_SETCHECK, gSettings.isProtected, 0);
    // The password can be changed only while protection is on; Command keeps the button in step
    // with the check box.
    EnableWindow(GetDlgItem(dialog, kSetupPasswordButton), gSettings.isProtected);
    SendDlgItemMessage(dialog, kSetupRandom, BM_SETCHECK, gSettings.random, 0);

    HDC dc = GetDC(dialog);
    gSetup.logo = LoadLogo(dc);
    // On a palette display the old palette goes back into the context before it is released.
    if (gShell.paletteDisplay) SelectPalette(dc, gPresentation.oldPalette, FALSE);
    ReleaseDC(dialog, dc);
}

// Runs on OK and on a double click in the directory list. It takes over mode and file type first,
// then compares the selected directory with the remembered one; only a different directory is
// stored and has the file name cleared.
void CheckDirectory(HWND dialog) {
    gSettings.mode = static_cast<int16_t>(Selection(dialog, kSetupModeCombo) + 1);
    gSettings.fileType = static_cast<int16_t>(Selection(dialog, kSetupFileTypes) + 1);
    char directory[128];
    DlgDirSelect(dialog, directory, kSetupDirectoryList);
    if (!SameName(directory, gSetup.rememberedDirectory)) {
        std::strcpy(gSetup.rememberedDirectory, directory);
        ClearFileName(dialog);
    }
}

void CheckFileType(HWND dialog, int16_t fileType) {
    gSettings.fileType = fileType;
    char name[15] = "";  // stays empty should the field not answer
    SendDlgItemMessage(dialog, kSetupFileName, WM_GETTEXT, sizeof name, PointerParam(name));
    if (fileType != kAllTypes && fileType != PictureTypeOfName(name)) ClearFileName(dialog);
}

void ChangeDrive(HWND dialog) {
    // Entry 2 gives the letter C, and the copy from offset 1 completes it to "C:\.".
    // CheckDirectory later compares against this text.
    gSetup.rememberedDirectory[0] = static_cast<char>('A' + Selection(dialog, kSetupDrives));
    std::strcpy(gSetup.rememberedDirectory + 1, ":\\.");
    ClearFileName(dialog);
}

int16_t IsChecked(HWND dialog, int id) {
    return static_cast<int16_t>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

void Command(HWND dialog, WPARAM id, HWND control, WORD code) {
    // Records the directory the dialog starts with, once, before the command itself is handled.
    // Commands that arrive while the dialog is not the active window do not count.
    if (!gSetup.directoryRecorded && GetActiveWindow() == dialog) {
        DlgDirSelect(dialog, gSetup.rememberedDirectory, kSetupDirectoryList);
        gSetup.directoryRecorded = 1;
    }
    switch (id) {
    case kSetupModeCombo:
        // The notification code is not looked at: reading the selection again does no harm when it
        // has not changed.
        gSettings.mode = static_cast<int16_t>(Selection(dialog, kSetupModeCombo) + 1);
        UpdateSpeedControl(dialog, GetDlgItem(dialog, kSetupSpeedBar));
        break;
    case kSetupProtected:
        gSettings.isProtected = IsChecked(dialog, kSetupProtected);
        // Takes effect at once, without waiting for OK.
        EnableWindow(GetDlgItem(dialog, kSetupPasswordButton), gSettings.isProtected == 1);
        break;
    case kSetupPasswordButton: ShowChangePassword(dialog); break;
    case kSetupRandom: gSettings.random = IsChecked(dialog, kSetupRandom); break;
    case kSetupHelpButton: ShowHelp(dialog, HELP_INDEX, 0); break;
    case kSetupColoursButton: ChooseBackgroundColor(dialog); break;
    case IDOK: CheckDirectory(dialog); break;
    case kSetupDirectoryList:
        // A single click only moves the selection, so the directory is not yet taken over.
        if (code == LBN_DBLCLK) CheckDirectory(dialog);
        break;
    case kSetupFileTypes:
        if (code == CBN_SELCHANGE) CheckFileType(dialog, static_cast<int16_t>(Selection(dialog, kSetupFileTypes) + 1));
        break;
    case kSetupDrives:
        if (code == CBN_SELCHANGE) ChangeDrive(dialog);
        break;
    }
}

// Keeps line and page steps within 1 and the maximum that UpdateSpeedControl set for the mode.
// With a maximum of 5, a page down from 4 gives 7 and is kept as 5; a page up from 3 gives 0 and
// is kept as 1.
void Scroll(HWND dialog, WPARAM code, int16_t position) {
    int16_t v = gSettings.value, m = gSetup.speedMaximum;
    switch (code) {
    case SB_LINEUP: v = v - 1 < 1 ? 1 : v - 1; break;
    case SB_LINEDOWN: v = v + 1 > m ? m : v + 1; break;
    case SB_PAGEUP: v = v - 3 < 1 ? 1 : v - 3; break;
    case SB_PAGEDOWN: v = v + 3 > m ? m : v + 3; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: v = position; break;
    case SB_TOP: v = 1; break;
    case SB_BOTTOM: v = m; break;
    // Codes that carry no new value, such as the end of a scroll, leave setting and display
    // untouched.
    default: return;
    }
    gSettings.value = v;
    SetScrollPos(GetDlgItem(dialog, kSetupSpeedBar), SB_CTL, v, TRUE);
    SetDlgItemInt(dialog, kSetupBarValue, static_cast<UINT>(v), FALSE);
}

// An ampersand in the caption underlines the letter after it as the keyboard shortcut.
void SetBarTexts(HWND dialog, const char* caption, const char* left, const char* right) {
    SetDlgItemText(dialog, kSetupBarCaption, caption);
    SetDlgItemText(dialog, kSetupBarLeft, left);
    SetDlgItemText(dialog, kSetupBarRight, right);
}

}  // namespace

// One setting serves as a speed from 1 to 5 or as an interval from 1 to 60, depending on the mode.
// Called at the start and after each command from the mode list, so that captions, range and value
// agree with the mode.
void UpdateSpeedControl(HWND dialog, HWND scrollBar) {
    switch (gSettings.mode) {
    case 1: case 2: case 4: case 5: case 8:
        SetBarTexts(dialog, "Sp&eed:", "Slow", "Fast");
        gSetup.speedMaximum = 5;
        // Intervals run to 60; a speed above 5 starts again from the slowest.
        if (gSettings.value > 5) gSettings.value = 1;
        break;
    case 6: case 7: case 9:
        SetBarTexts(dialog, "Int&erval:", "Min", "Max");
        gSetup.speedMaximum = 60;
        break;
    case 3:
        // Mode 3 uses neither: the bar is disabled and its texts are emptied, but value and
        // maximum stay for the next mode chosen.
        EnableWindow(scrollBar, FALSE);
        SetBarTexts(dialog, "", "", "");
        SetDlgItemText(dialog, kSetupBarValue, "");
        return;
    default: return;
    }
    // Needed when the mode before was 3, which disabled the bar.
    EnableWindow(scrollBar, TRUE);
    SetDlgItemInt(dialog, kSetupBarValue, static_cast<UINT>(gSettings.value), FALSE);
    // The range must be set before the position, which Windows keeps within the current range. It
    // is not redrawn here because SetScrollPos does that.
    SetScrollRange(scrollBar, SB_CTL, 1, gSetup.speedMaximum, FALSE);
    SetScrollPos(scrollBar, SB_CTL, gSettings.value, TRUE);
}

UINT OPENFILEHOOK(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: InitSetup(dialog); break;
    case WM_PAINT: PaintLogoButton(dialog); break;
    // For WM_COMMAND the low word of lParam holds the control and the high word its notification
    // code; for WM_HSCROLL the low word holds the thumb position.
    case WM_COMMAND: Command(dialog, wParam, static_cast<HWND>(LOWORD(lParam)), HIWORD(lParam)); break;
    case WM_HSCROLL: Scroll(dialog, wParam, static_cast<int16_t>(LOWORD(lParam))); break;
    case WM_LBUTTONDOWN: PressLogoButton(dialog, lParam); break;
    case WM_MOUSEMOVE: DragLogoButton(dialog, lParam); break;
    case WM_LBUTTONUP: ReleaseLogoButton(dialog, lParam); break;
    }
    return 0;
}
