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
const DialogTemplate kNoticeDialog = {
    kModalPopup, 8, 16, 174, 79, "Glimmerframes", 8, "MS Sans Serif",
    kNoticeItems, sizeof kNoticeItems / sizeof kNoticeItems[0]};

// Every password field masks what is typed.
const DWORD kPasswordField = WS_BORDER | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL;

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
const DialogTemplate kUnlockPromptDialog = {
    kModalPopup, 250, 175, 170, 96, "Glimmerframes", 8, "MS Sans Serif",
    kUnlockPromptItems, sizeof kUnlockPromptItems / sizeof kUnlockPromptItems[0]};

}  // namespace

const DialogResource kGlimviewDialogs[] = {
    {{kDialogMessage, nullptr}, &kNoticeDialog},
    {{kDialogChangePassword, nullptr}, &kChangePasswordDialog},
    {{kDialogUnlockPrompt, nullptr}, &kUnlockPromptDialog},
};
const int kGlimviewDialogCount = sizeof kGlimviewDialogs / sizeof kGlimviewDialogs[0];
