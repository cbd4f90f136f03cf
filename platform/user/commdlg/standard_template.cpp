/*
 * Describes the Open dialog as constant data: a table of controls, each with class, id, text,
 * rectangle and style, and a header that points at the table. The one function hands out a
 * reference to that header. Nothing is built or freed per call, so callers share one static
 * object.
 */
#include "user/commdlg/standard_template.h"

#include "user/commdlg/open_file_ids.h"

namespace glim::user::commdlg {

namespace {

const DWORD kTab = WS_TABSTOP;

const DialogItemTemplate kItems[] = {
    {"STATIC", -1, "File &Name:", 6, 6, 76, 9, SS_LEFT},
    {"EDIT", kFileName, "", 6, 16, 90, 12, WS_BORDER | ES_AUTOHSCROLL | kTab},
    {"LISTBOX", kFileList, "", 6, 32, 90, 68, LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | kTab},
    {"STATIC", -1, "&Directories:", 110, 6, 92, 9, SS_LEFT},
    {"STATIC", kDirectoryText, "", 110, 18, 92, 9, SS_LEFT | SS_NOPREFIX},
    {"LISTBOX", kDirectoryList, "", 110, 32, 92, 68, LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | kTab},
    {"STATIC", -1, "List Files of &Type:", 6, 104, 90, 9, SS_LEFT},
    {"COMBOBOX", kFileTypes, "", 6, 114, 90, 36, CBS_DROPDOWNLIST | WS_VSCROLL | kTab},
    {"STATIC", -1, "Dri&ves:", 110, 104, 92, 9, SS_LEFT},
    {"COMBOBOX", kDrives, "", 110, 114, 92, 68, CBS_DROPDOWNLIST | WS_VSCROLL | kTab},
    {"BUTTON", IDOK, "OK", 208, 6, 50, 14, BS_DEFPUSHBUTTON | kTab | WS_GROUP},
    {"BUTTON", IDCANCEL, "Cancel", 208, 24, 50, 14, BS_PUSHBUTTON | kTab},
};

// DS_SETFONT goes with the size 8 and the face "Helv". The item count comes from the array itself,
// 12 as it stands, so it follows any row added.
const DialogTemplate kTemplate = {
    DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    36, 24, 264, 134, "Open", 8, "Helv", kItems, sizeof kItems / sizeof kItems[0]};

}  // namespace

const DialogTemplate& standard_open_template() { return kTemplate; }

}  // namespace glim::user::commdlg
