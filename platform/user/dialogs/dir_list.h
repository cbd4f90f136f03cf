// Directory listings for list and combo boxes through the DOS search: files matching a
// pattern, subdirectories as "[name]" and drives as "[-c-]", as DlgDirList, LB_DIR and
// CB_DIR give them, and the selection read back by DlgDirSelect.
#pragma once

#include <string>

#include "api.h"

namespace glim::user::dialogs {

// The listing attributes of DlgDirList, LB_DIR and CB_DIR (file attributes in the low byte).
enum : UINT {
    kListReadWrite = 0x0000,
    kListDirectories = 0x0010,
    kListDrives = 0x4000,
    kListExclusive = 0x8000,  // only what the attributes name, not the normal files
};

// Adds the listing to a list or combo box with `add_message`; returns the index of the last
// entry added, or LB_ERR when nothing could be listed.
LRESULT fill_directory_list(HWND list, UINT add_message, UINT attributes, const char* pattern);

// The text DlgDirSelect gives for a list entry ("[dir]" -> "dir\", "[-c-]" -> "c:"); true
// for a directory or drive.
bool selection_path(const std::string& entry, std::string& path);

}  // namespace glim::user::dialogs
