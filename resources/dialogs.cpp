// glimview's dialog templates, in dialog units.
#include "resources/resource_ids.h"
#include "resources/tables.h"

namespace {

// The saver's small dialogs share one look: an 8-point MS Sans Serif modal pop-up.
const DWORD kModalPopup = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// The wrong-password notice; the message dialog puts its own text into control 66. The
// left part stays free for the icon the dialog paints itself.
const DialogItemTemplate kNoticeItems[] = {
    {"STATIC", kMessageTextControl,
     "Incorrect password;\n\nCheck your screen saver password and try again.", 40, 3, 130, 40,
     SS_LEFT | WS_GROUP},
    {"BUTTON", IDOK, "OK", 70, 50, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
};
// After the style come position and size, caption, font size and face, then the items and their
// count. DS_SETFONT in the shared style is what makes the font fields count. The text control
// spans 40 to 170 of the 174 units of width, which leaves the first 40 for the icon.
const DialogTemplate kNoticeDialog = {
    kModalPopup, 8, 16, 174, 79, "Glimmerframes", 8, "MS Sans Serif",
    kNoticeItems, sizeof kNoticeItems / sizeof kNoticeItems[0]};

// Goes on the controls that Tab should stop at; labels do without it. Order in the item list
// matters too: it is the tab order, and by the usual dialog rules the & letter of a label leads to
// the next control that can take the focus. So "&Image File:" stands directly before its edit
// field.
const DWORD kTab = WS_TABSTOP;

// The setup dialog: the Open File dialog's standard controls on the left, the saver's own
// on the right. It takes its caption from the Open File record.
const DialogItemTemplate kSetupItems[] = {
    {"STATIC", 1090, "&Image File:", 5, 3, 54, 9, SS_LEFT},
    {"EDIT", 1152, "", 7, 14, 56, 12, WS_BORDER | ES_AUTOHSCROLL | kTab},
    {"LISTBOX", 1120, "", 7, 31, 59, 68, LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | kTab},
    {"STATIC", 1089, "&File Formats:", 5, 103, 61, 9, SS_LEFT},
    {"COMBOBOX", 1136, "", 7, 113, 49, 48, CBS_DROPDOWNLIST | WS_VSCROLL | kTab},
    {"STATIC", -1, "&Directories:", 74, 3, 49, 9, SS_LEFT},
    {"STATIC", 1088, "", 76, 16, 57, 9, SS_LEFT | SS_NOPREFIX},
    {"LISTBOX", 1121, "", 75, 31, 60, 68, LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | kTab},
    {"STATIC", 1091, "Dri&ves:", 66, 103, 38, 8, SS_LEFT},
    {"COMBOBOX", 1137, "", 63, 113, 73, 68, CBS_DROPDOWNLIST | WS_VSCROLL | kTab},
    {"BUTTON", IDOK, "OK", 146, 4, 42, 14, BS_DEFPUSHBUTTON | kTab | WS_GROUP},
    {"BUTTON", IDCANCEL, "Cancel", 146, 23, 42, 14, BS_PUSHBUTTON | kTab},
    {"BUTTON", kSetupHelpButton, "&Help", 146, 42, 42, 14, BS_PUSHBUTTON | kTab},
    {"BUTTON", kSetupColoursButton, "&Colors...", 146, 61, 42, 14, BS_PUSHBUTTON | kTab},
    {"STATIC", kSetupLogoMark, "", 149, 83, 36, 37, SS_GRAYFRAME, true},
    {"STATIC", kSetupAboutCaption, "About...", 158, 126, 26, 8, SS_LEFT},
    {"BUTTON", 502, "Password Options", 200, 5, 70, 45, BS_GROUPBOX},
    {"BUTTON", kSetupProtected, "P&rotected", 205, 18, 63, 12, BS_AUTOCHECKBOX | kTab},
    {"BUTTON", kSetupPasswordButton, "Set &Password...", 207, 32, 58, 14, BS_PUSHBUTTON | kTab},
    {"BUTTON", 501, "Display &Mode", 200, 58, 70, 42, BS_GROUPBOX},
    {"STATIC", 511, "&m", 255, 55, 14, 3, SS_LEFT},
    {"COMBOBOX", kSetupModeCombo, "&Mode", 207, 72, 58, 54, CBS_DROPDOWNLIST | WS_VSCROLL | kTab},
    {"BUTTON", kSetupRandom, "Random", 207, 85, 40, 12, BS_AUTOCHECKBOX | kTab},
    {"STATIC", kSetupBarCaption, "Sp&eed:", 222, 103, 31, 8, SS_LEFT},
    {"SCROLLBAR", kSetupSpeedBar, "", 200, 115, 70, 9, SBS_HORZ | kTab},
    {"STATIC", kSetupBarLeft, "Slow", 200, 125, 19, 8, SS_LEFT},
    {"STATIC", kSetupBarValue, "", 231, 125, 21, 10, SS_LEFT},
    {"STATIC", kSetupBarRight, "Fast", 255, 125, 18, 8, SS_LEFT},
};
// The standard controls end at 136, the button column runs from 146 to 188 and the saver's own
// controls start at 200. A drop-down combo box's height includes its opened list, which is why
// 1137, at 113 and 68 high, reaches 181 in a dialog only 139 high, and why the mode list overlaps
// the Random box below it.
const DialogTemplate kSetupDialog = {
    kModalPopup, 11, 38, 274, 139, nullptr, 8, "Helv",
    kSetupItems, sizeof kSetupItems / sizeof kSetupItems[0]};

// The About box; the logo is drawn over the hidden frame.
const DialogItemTemplate kAboutItems[] = {
    {"BUTTON", IDOK, "OK", 47, 50, 40, 14, BS_DEFPUSHBUTTON | kTab},
    {"STATIC", kAboutProductName, "Glimmerframes", 48, 8, 71, 8, SS_LEFT},
    {"STATIC", kAboutLogoMark, "", 12, 14, 20, 20, SS_BLACKFRAME, true},
};
// The item's trailing true is what hides the logo's frame. It takes up 12 to 32 across, clear of
// the product name that starts at 48.
const DialogTemplate kAboutDialog = {
    kModalPopup, 8, 16, 132, 74, "Brindlewood Media", 8, "MS Sans Serif",
    kAboutItems, sizeof kAboutItems / sizeof kAboutItems[0]};

// Bars and value texts are numbered in step from their red one: bar 100 goes with value 510, 101
// with 511 and 102 with 512. The enum names only the red ones, so each trio must stay consecutive.
// Numbers need to be unique only within one dialog; 501 and 502 label the scale here and are group
// boxes in the setup dialog.
const DialogItemTemplate kColourItems[] = {
    {"BUTTON", IDOK, "OK", 29, 74, 40, 14, BS_DEFPUSHBUTTON | kTab | WS_GROUP},
    {"BUTTON", IDCANCEL, "Cancel", 97, 74, 40, 14, BS_PUSHBUTTON | kTab},
    {"SCROLLBAR", kColourRedBar, "", 87, 9, 71, 9, SBS_HORZ | kTab},
    {"SCROLLBAR", kColourRedBar + 1, "", 87, 29, 71, 9, SBS_HORZ | kTab},
    {"SCROLLBAR", kColourRedBar + 2, "", 87, 50, 71, 9, SBS_HORZ | kTab},
    {"STATIC", 504, "Red:", 60, 9, 19, 8, SS_LEFT},
    {"STATIC", 505, "Green:", 60, 29, 22, 8, SS_LEFT},
    {"STATIC", 506, "Blue:", 60, 50, 19, 8, SS_LEFT},
    {"STATIC", kColourSample, "", 12, 25, 33, 34, SS_GRAYFRAME},
    {"BUTTON", 500, "Sample", 5, 11, 47, 55, BS_GROUPBOX},
    {"STATIC", 501, "Min", 88, 60, 19, 8, SS_LEFT},
    {"STATIC", 502, "Max", 146, 60, 19, 8, SS_LEFT},
    {"STATIC", kColourRedValue, "0", 118, 19, 13, 8, SS_LEFT},
    {"STATIC", kColourRedValue + 1, "0", 118, 39, 13, 8, SS_LEFT},
    {"STATIC", kColourRedValue + 2, "0", 118, 60, 13, 8, SS_LEFT},
};
// The rows lie about 20 units apart, with each value text 10 below its bar. The lowest value
// shares its line, at 60, with Min and Max, so moving the blue row means moving these as well.
const DialogTemplate kColourDialog = {
    kModalPopup, 48, 60, 170, 96, "Choose Background Color", 8, "MS Sans Serif",
    kColourItems, sizeof kColourItems / sizeof kColourItems[0]};

// Every password field masks what is typed.
const DWORD kPasswordField = WS_BORDER | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL;

// Each label comes directly before its field so that its & letter leads there. The label numbers
// 100 to 102 are also those of the colour bars, which does no harm as the two sets live in
// different dialogs.
const DialogItemTemplate kChangePasswordItems[] = {
    {"STATIC", kOldPasswordLabel, "&Old Password:", 4, 3, 80, 14, SS_LEFT},
    {"EDIT", kOldPasswordField, "", 84, 3, 80, 14, kPasswordField},
    {"STATIC", kNewPasswordLabel, "&New Password:", 4, 21, 80, 14, SS_LEFT},
    {"EDIT", kNewPasswordField, "", 84, 21, 80, 14, kPasswordField},
    {"STATIC", kRetypePasswordLabel, "&Retype New Password:", 4, 39, 80, 14, SS_LEFT},
    {"EDIT", kRetypePasswordField, "", 84, 39, 80, 14, kPasswordField},
    {"BUTTON", IDOK, "OK", 4, 59, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {"BUTTON", kChangePasswordHelp, "&Help", 64, 59, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON", IDCANCEL, "Cancel", 124, 59, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
};
// The rows are 18 units apart, at 3, 21 and 39. A fourth would start at 57 and run into the
// buttons at 59, so adding one means moving the buttons down and raising the height of 79.
const DialogTemplate kChangePasswordDialog = {
    kModalPopup, 8, 16, 174, 79, "Change Password", 8, "MS Sans Serif",
    kChangePasswordItems, sizeof kChangePasswordItems / sizeof kChangePasswordItems[0]};

// The unlock prompt; its left part stays free for the icon the dialog paints itself.
const DialogItemTemplate kUnlockPromptItems[] = {
    {"STATIC", -1,
     "The screen saver you are using is password protected.  You must type in the screen "
     "saver password to turn off the screen saver.",
     31, 3, 140, 40, SS_LEFT},
    {"STATIC", kUnlockPasswordLabel, "Password:", 31, 45, 40, 14, SS_LEFT},
    {"EDIT", kUnlockPasswordField, "", 71, 45, 80, 14, kPasswordField},
    {"BUTTON", IDOK, "OK", 31, 66, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {"BUTTON", IDCANCEL, "Cancel", 111, 66, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
};
// Placed at 250, 175, well away from the corner position that the notice and the password change
// use. Text and controls start at 31, leaving the icon its room, and the password field and Cancel
// both end at 151.
const DialogTemplate kUnlockPromptDialog = {
    kModalPopup, 250, 175, 170, 96, "Glimmerframes", 8, "MS Sans Serif",
    kUnlockPromptItems, sizeof kUnlockPromptItems / sizeof kUnlockPromptItems[0]};

}  // namespace

const DialogResource kGlimviewDialogs[] = {
    {{kDialogMessage, nullptr}, &kNoticeDialog},
    {{0, kDialogSetupName}, &kSetupDialog},
    {{kDialogAbout, nullptr}, &kAboutDialog},
    {{kDialogColours, nullptr}, &kColourDialog},
    {{kDialogChangePassword, nullptr}, &kChangePasswordDialog},
    {{kDialogUnlockPrompt, nullptr}, &kUnlockPromptDialog},
};
// Has to be worked out here, where the array's bound is known; tables.h declares it without one,
// so sizeof would not compile elsewhere.
const int kGlimviewDialogCount = sizeof kGlimviewDialogs / sizeof kGlimviewDialogs[0];
