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

}  // namespace

const DialogResource kGlimviewDialogs[] = {
    {{kDialogMessage, nullptr}, &kNoticeDialog},
};
const int kGlimviewDialogCount = sizeof kGlimviewDialogs / sizeof kGlimviewDialogs[0];
