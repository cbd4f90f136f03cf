/*
 * Fills list boxes from DOS directory searches and turns a chosen entry back into a path.
 * DlgDirList first makes the path's drive and directory current, then lists by the bare file
 * pattern, so it changes state for the whole program and not just for the dialog. The brackets
 * that fill_directory_list puts around directories and drives are the only record of an entry's
 * kind; selection_path decodes them for DlgDirSelect, so the two formats must change together.
 */
#include "user/dialogs/dir_list.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "user/dialogs/dialog_manager.h"

namespace glim::user::dialogs {

namespace {

// Masks the caller's attributes for the file search, which keeps the directory, drive and
// exclusive flags out of it.
constexpr int kNormalAttributes = FA_RDONLY | FA_HIDDEN | FA_SYSTEM | FA_ARCH;
constexpr size_t kSelectionBuffer = 128;  // what callers of DlgDirSelect provide

// The directory part of a pattern ("C:\PICS\*.BMP" gives "C:\PICS\"), or "".
std::string directory_part(const std::string& pattern) {
    size_t cut = pattern.find_last_of("\\:");
    return cut == std::string::npos ? std::string() : pattern.substr(0, cut + 1);
}

bool has_wildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

// Whether a pattern's directory part names the root of a drive ("C:\", "\", or nothing in
// a current directory that is a root).
bool is_root(const std::string& directory) {
    std::string rest = directory;
    int drive = 0;  // current
    if (rest.size() >= 2 && rest[1] == ':') {
        drive = std::toupper((unsigned char)rest[0]) - 'A' + 1;
        rest = rest.substr(2);
    }
    if (rest == "\\" || rest == "/") return true;
    if (!rest.empty()) return false;
    char current[260];
    // An empty directory part means the current directory of that drive, which DOS reports without
    // drive or leading backslash, so a root comes back as an empty string.
    return DosGetCurrentDirectory(drive, current, sizeof current) == DOS_OK && current[0] == '\0';
}

}  // namespace

LRESULT fill_directory_list(HWND list, UINT add_message, UINT attributes, const char* pattern) {
    std::string path_pattern = pattern && *pattern ? pattern : "*.*";
    LRESULT last = LB_ERR;
    auto add = [&](const std::string& text) {
        last = SendMessage(list, add_message, 0, text_param(text.c_str()));
    };
    FindData found{};
    if (!(attributes & kListExclusive)) {
        int normal = (int)(attributes & kNormalAttributes);
        // The pattern applies to files only. Directories are skipped here because they are added
        // in brackets by the next search.
        for (int rc = DosFindFirst(path_pattern.c_str(), normal, &found); rc == DOS_OK; rc = DosFindNext(&found))
            if (!(found.attrib & FA_DIREC)) add(found.name);
    }
    if (attributes & kListDirectories) {
        // Subdirectories are searched with *.* in the pattern's directory, so "C:\PICS\*.BMP"
        // still shows each subdirectory of C:\PICS. The attribute test in the loop is needed
        // because a DOS search for directories returns ordinary files too.
        std::string all = directory_part(path_pattern) + "*.*";
        bool parent_listed = false;
        for (int rc = DosFindFirst(all.c_str(), FA_DIREC, &found); rc == DOS_OK; rc = DosFindNext(&found)) {
            if (!(found.attrib & FA_DIREC) || std::strcmp(found.name, ".") == 0) continue;
            parent_listed |= std::strcmp(found.name, "..") == 0;
            add(std::string("[") + found.name + "]");
        }
        // The way up, which DOS lists in every directory but a root.
        if (!parent_listed && !is_root(directory_part(path_pattern))) add("[..]");
    }
    if (attributes & kListDrives) {
        char directory[260];
        // A drive counts as present when its current directory can be read. Drives are numbered
        // from 1 here, so drive 3 becomes "[-c-]".
        for (int drive = 1; drive <= 26; ++drive)
            if (DosGetCurrentDirectory(drive, directory, sizeof directory) == DOS_OK)
                add(std::string("[-") + (char)('a' + drive - 1) + "-]");
    }
    return last;
}

bool selection_path(const std::string& entry, std::string& path) {
    // The drive form is tested first because it also matches the directory form: "[-c-]" has to
    // give "c:" and not "-c-\". "[PICS]" gives "PICS\", ready for a file name or pattern to be
    // appended.
    if (entry.size() == 5 && entry.compare(0, 2, "[-") == 0 && entry.compare(3, 2, "-]") == 0) {
        path = std::string(1, entry[2]) + ":";
        return true;
    }
    if (entry.size() >= 2 && entry.front() == '[' && entry.back() == ']') {
        path = entry.substr(1, entry.size() - 2) + "\\";
        return true;
    }
    path = entry;
    return false;
}

}  // namespace glim::user::dialogs

using namespace glim::user::dialogs;

int DlgDirList(HWND dialog, LPSTR pathSpec, int listBoxId, int staticId, UINT fileType) {
    std::string path_pattern = pathSpec && *pathSpec ? pathSpec : "*.*";
    std::string directory = path_pattern, file = "*.*";
    // With a wildcard, "C:\PICS\*.BMP" splits into "C:\PICS\" and "*.BMP". Without one, the whole
    // text is taken as a directory and the pattern stays *.*.
    if (has_wildcard(path_pattern)) {
        size_t cut = path_pattern.find_last_of("\\:");
        directory = cut == std::string::npos ? std::string() : path_pattern.substr(0, cut + 1);
        file = path_pattern.substr(cut == std::string::npos ? 0 : cut + 1);
    }
    // A path in the path_pattern becomes the current drive and directory, as DlgDirList does.
    if (!directory.empty()) {
        if (directory.size() >= 2 && directory[1] == ':') {
            int drive = std::toupper((unsigned char)directory[0]) - 'A';
            char probe[260];
            // The drive is probed before it is selected. The probe counts drives from 1 and
            // DosSelectDisk from 0, so C is 3 in one call and 2 in the other.
            if (drive < 0 || drive >= 26 || DosGetCurrentDirectory(drive + 1, probe, sizeof probe) != DOS_OK)
                return FALSE;
            DosSelectDisk(drive);
            directory = directory.substr(2);
        }
        // A bare "C:" leaves nothing after the drive is cut off, so only the drive changes.
        if (!directory.empty() && DosChangeDirectory(directory.c_str()) != DOS_OK) return FALSE;
    }
    if (pathSpec && *pathSpec) {
        // The file part goes back into the caller's text, never longer than what was there.
        size_t length = std::min(file.size(), path_pattern.size());
        std::memcpy(pathSpec, file.c_str(), length);
        pathSpec[length] = '\0';
    }
    if (listBoxId) {
        HWND list = GetDlgItem(dialog, listBoxId);
        if (!list) return FALSE;
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        fill_directory_list(list, LB_ADDSTRING, fileType, file.c_str());
    }
    if (staticId) {
        char current[260];
        if (DosGetCurrentDirectory(0, current, sizeof current) != DOS_OK) current[0] = '\0';
        std::string shown = std::string(1, (char)('a' + DosGetCurrentDisk())) + ":\\" + current;
        for (char& c : shown) c = (char)std::tolower((unsigned char)c);
        SetDlgItemText(dialog, staticId, shown.c_str());
    }
    return TRUE;
}

BOOL DlgDirSelect(HWND dialog, LPSTR buffer, int listBoxId) {
    if (buffer) buffer[0] = '\0';
    HWND list = GetDlgItem(dialog, listBoxId);
    if (!list || !buffer) return FALSE;
    LRESULT index = SendMessage(list, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR) return FALSE;
    LRESULT length = SendMessage(list, LB_GETTEXTLEN, (WPARAM)index, 0);
    // Stops on an error code, which would otherwise become a huge size when the string is made.
    if (length < 0) return FALSE;
    // One character more than the text, because LB_GETTEXT also writes the terminator; the resize
    // below drops it again.
    std::string entry((size_t)length + 1, '\0');
    SendMessage(list, LB_GETTEXT, (WPARAM)index, text_param(entry.data()));
    entry.resize((size_t)length);
    std::string path;
    bool is_directory = selection_path(entry, path);
    size_t copied = std::min(path.size(), kSelectionBuffer - 1);
    std::memcpy(buffer, path.c_str(), copied);
    buffer[copied] = '\0';
    return is_directory;
}
