// The Open File dialog: a modal dialog on the caller's template or our own, whose standard
// controls list the files of the current filter in the current directory, the directories
// and the drives. The caller's hook sees every message before the dialog's own handling and
// takes a message over by returning nonzero. OK accepts only an existing file in an
// existing directory, when the flags ask for that, and says why otherwise.
#include <cstring>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/module.h"
#include "user/commdlg/file_names.h"
#include "user/commdlg/open_file_ids.h"
#include "user/commdlg/path_label.h"
#include "user/commdlg/standard_template.h"
#include "user/dialogs/dialog_manager.h"
#include "user/dialogs/dir_list.h"

namespace glim::user::commdlg {

namespace {

// The size of the record as Windows 3.1 lays it out, which callers put into lStructSize.
constexpr DWORD kRecordSize = 72;
constexpr int kTextSize = 260;
constexpr int kNormalFiles = 0;  // DOS search attributes: neither hidden nor system
constexpr int kAnyFile = FA_RDONLY | FA_HIDDEN | FA_SYSTEM | FA_ARCH;

// What one running dialog knows. It lives on the stack of GetOpenFileName; the dialog procedure
// finds it through the window handle, and `request` stays the caller's record.
struct OpenFile {
    OPENFILENAME* request = nullptr;
    std::vector<FilterEntry> filters;
    std::string pattern;     // the current file pattern, maybe several joined by ';'
    std::vector<int> drives;  // drive of each entry of the drive combo, 0 = A
    HWND dialog = 0;
};

// Which state belongs to which window: filled by initialise, emptied at WM_NCDESTROY. Apart from
// WM_INITDIALOG, a message for a handle missing here is not handled.
std::unordered_map<HWND, OpenFile*>& open_dialogs() {
    static std::unordered_map<HWND, OpenFile*> table;
    return table;
}

// Set to 0 at the start of each GetOpenFileName, so it tells a cancel (0) from a failure
// (nonzero).
DWORD last_error = 0;

std::string item_text(HWND dialog, int id) {
    char text[kTextSize];
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

void select_file_name(HWND dialog) {
    HWND field = GetDlgItem(dialog, kFileName);
    // Start 0 and end -1, packed into lParam as 16-bit Windows takes them, select the whole text,
    // so the next key typed replaces it.
    SendMessage(field, EM_SETSEL, 0, MAKELPARAM(0, -1));
    SetFocus(field);
}

const char* caption_of(const OpenFile& state) {
    const char* title = state.request->lpstrTitle;
    return title && *title ? title : "Open";
}

// Refuses what was typed: the reason in a message box, then the name selected for retyping.
void refuse(OpenFile& state, const std::string& subject, const char* reason) {
    std::string text = subject.empty() ? reason : subject + "\n" + reason;
    MessageBox(state.dialog, text.c_str(), caption_of(state), MB_OK | MB_ICONEXCLAMATION);
    select_file_name(state.dialog);
}

// Refills the list from the current directory with one DOS search per pattern: "*.BMP;*.JPG" runs
// two. A template without this list is accepted and skipped.
void list_files(OpenFile& state) {
    HWND list = GetDlgItem(state.dialog, kFileList);
    if (!list) return;
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    std::set<std::string> listed;  // a file that matches two patterns is listed once
    FindData found{};
    for (const std::string& pattern : split_patterns(state.pattern))
        for (int rc = DosFindFirst(pattern.c_str(), kNormalFiles, &found); rc == DOS_OK;
             rc = DosFindNext(&found))
            if (!(found.attrib & FA_DIREC) && listed.insert(found.name).second)
                SendMessage(list, LB_ADDSTRING, 0, PointerParam(found.name));
}

// Keeps `drives` in step with the combo, entry for entry, so that choose_drive can turn a selected
// index back into a drive: with A, C and Z present, index 1 leads to drives[1], which is 2, or C.
void list_drives(OpenFile& state) {
    HWND combo = GetDlgItem(state.dialog, kDrives);
    if (!combo) return;
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    state.drives.clear();
    char directory[kTextSize];
    for (int drive = 0; drive < 26; ++drive) {
        if (DosGetCurrentDirectory(drive + 1, directory, sizeof directory) != DOS_OK) continue;
        char name[3] = {(char)('a' + drive), ':', '\0'};
        SendMessage(combo, CB_ADDSTRING, 0, PointerParam(name));
        // `drives` has not yet grown by this drive, so its size is the index of the entry just
        // added.
        if (drive == DosGetCurrentDisk())
            SendMessage(combo, CB_SETCURSEL, (WPARAM)state.drives.size(), 0);
        state.drives.push_back(drive);
    }
}

// Lists everything again for the current directory and shows the pattern as the name.
void show_directory(OpenFile& state) {
    char all[] = "*.*";
    DlgDirList(state.dialog, all, kDirectoryList, kDirectoryText,
               glim::user::dialogs::kListDirectories | glim::user::dialogs::kListExclusive);
    fit_path_label(GetDlgItem(state.dialog, kDirectoryText));
    list_files(state);
    list_drives(state);
    SetDlgItemText(state.dialog, kFileName, state.pattern.c_str());
}

void enter_selected_directory(OpenFile& state) {
    char entry[128];
    if (!DlgDirSelect(state.dialog, entry, kDirectoryList)) return;
    if (!change_directory(entry)) {
        refuse(state, entry, "Path does not exist.\nCheck that the right path was given.");
        return;
    }
    show_directory(state);
}

void show_selected_file(OpenFile& state) {
    HWND list = GetDlgItem(state.dialog, kFileList);
    LRESULT index = SendMessage(list, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR) return;
    char name[kTextSize];
    // The length leaves out the terminating zero, so 259 is the longest name that fits `name`.
    if (SendMessage(list, LB_GETTEXTLEN, (WPARAM)index, 0) >= kTextSize) return;
    SendMessage(list, LB_GETTEXT, (WPARAM)index, PointerParam(name));
    SetDlgItemText(state.dialog, kFileName, name);
}

void choose_filter(OpenFile& state) {
    LRESULT index = SendDlgItemMessage(state.dialog, kFileTypes, CB_GETCURSEL, 0, 0);
    if (index < 0 || (size_t)index >= state.filters.size()) return;
    state.pattern = state.filters[(size_t)index].patterns;
    SetDlgItemText(state.dialog, kFileName, state.pattern.c_str());
    list_files(state);
}

void choose_drive(OpenFile& state) {
    LRESULT index = SendDlgItemMessage(state.dialog, kDrives, CB_GETCURSEL, 0, 0);
    if (index < 0 || (size_t)index >= state.drives.size()) return;
    std::string drive = std::string(1, (char)('A' + state.drives[(size_t)index])) + ":";
    if (!change_directory(drive)) refuse(state, drive, "The drive cannot be read.");
    // Runs after a refusal too: the lists are rebuilt and the combo goes back to the drive that is
    // still current.
    show_directory(state);
}

// Searches with a mask that lets in hidden files, which list_files leaves out; a directory of that
// name does not count.
bool file_exists(const std::string& path) {
    FindData found{};
    return DosFindFirst(path.c_str(), kAnyFile, &found) == DOS_OK && !(found.attrib & FA_DIREC);
}

// Adds the caller's extension to a name without a dot, so "CAT" with "BMP" becomes "CAT.BMP",
// unless a file called just "CAT" exists. That test looks in the current directory, so accept must
// have moved there first.
std::string with_default_extension(const OpenFile& state, const std::string& name) {
    const char* extension = state.request->lpstrDefExt;
    // A wildcard as the default extension would make the name a pattern: it is left off.
    if (!extension || !*extension || has_wildcard(extension)) return name;
    if (name.find('.') != std::string::npos || file_exists(name)) return name;
    return name + "." + extension;
}

// Writes the result into the caller's record and closes the dialog. accept has already checked
// that `path` with its zero fits nMaxFile; the copy does not check again.
void return_path(OpenFile& state, const std::string& path, const std::string& name) {
    OPENFILENAME& request = *state.request;
    std::memcpy(request.lpstrFile, path.c_str(), path.size() + 1);
    size_t offset = path.find_last_of('\\') + 1;
    size_t dot = path.find_last_of('.');
    request.nFileOffset = (WORD)offset;
    // For "C:\PICS\CAT.JPG" the name starts at 8 and the extension at 12. A dot in front of the
    // name belongs to a directory and is ignored; without an extension the value is the path's
    // length, where the terminating zero stands.
    request.nFileExtension = (WORD)(dot != std::string::npos && dot >= offset ? dot + 1 : path.size());
    if (!state.filters.empty())
        request.nFilterIndex = (DWORD)SendDlgItemMessage(state.dialog, kFileTypes, CB_GETCURSEL, 0, 0) + 1;
    if (request.lpstrFileTitle && request.nMaxFileTitle > 0) {
        size_t length = std::min(name.size(), (size_t)request.nMaxFileTitle - 1);
        std::memcpy(request.lpstrFileTitle, name.c_str(), length);
        request.lpstrFileTitle[length] = '\0';
    }
    EndDialog(state.dialog, IDOK);
}

// OK: a pattern becomes the filter, a directory becomes current, a file ends the dialog.
void accept(OpenFile& state) {
    HWND dialog = state.dialog;
    // Enter in the directory list opens the chosen directory, as a double click does.
    if (GetFocus() == GetDlgItem(dialog, kDirectoryList) &&
        SendDlgItemMessage(dialog, kDirectoryList, LB_GETCURSEL, 0, 0) != LB_ERR) {
        enter_selected_directory(state);
        return;
    }
    std::string text = trimmed(item_text(dialog, kFileName));
    if (text.empty()) {
        // An emptied field shows the pattern again.
        show_directory(state);
        select_file_name(dialog);
        return;
    }
    // A host may hold names that no DOS path can: line breaks would even split the line of
    // a settings file the name is written to.
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20) return refuse(state, "", "The file name is not valid.");
    std::string directory, name;
    split_path(text, directory, name);
    const DWORD flags = state.request->Flags;
    const char* kNoPath = "Path does not exist.\nCheck that the right path was given.";
    // A pattern such as "C:\PICS\*.BMP" first moves to "C:\PICS\" and then filters by "*.BMP"; if
    // the move is refused, the old pattern stays.
    if (has_wildcard(name) && !has_wildcard(directory)) {
        if (!directory.empty() && !change_directory(directory)) return refuse(state, directory, kNoPath);
        state.pattern = name;
        show_directory(state);
        select_file_name(dialog);
        return;
    }
    // The whole text is tried as a directory before it is taken for a file; the attempt itself
    // makes the move, so no separate test is needed.
    if (!has_wildcard(text) && change_directory(text)) {
        show_directory(state);
        select_file_name(dialog);
        return;
    }
    // Two cases end here: a path without a name after its last separator that could not be
    // entered, and a wildcard in the directory part.
    if (name.empty() || has_wildcard(text)) return refuse(state, text, kNoPath);
    // A refused name leaves the dialog where it was.
    const std::string before = current_directory_path();
    auto refuse_here = [&](const std::string& subject, const char* reason) {
        change_directory(before);
        refuse(state, subject, reason);
    };
    std::string path;
    // Moving into the typed directory lets the next two calls work with the bare name. When the
    // file is accepted, the current directory stays there.
    if (directory.empty() || change_directory(directory)) {
        name = with_default_extension(state, name);
        path = full_path_of(name);
    } else if (flags & OFN_PATHMUSTEXIST) {
        return refuse_here(directory, kNoPath);
    } else {
        // Without OFN_PATHMUSTEXIST the text goes on as typed, with no default extension;
        // OFN_FILEMUSTEXIST below can still refuse it.
        path = text;
    }
    if ((flags & OFN_FILEMUSTEXIST) && !file_exists(path))
        return refuse_here(path, "File not found.\nCheck that the right file name was given.");
    if (path.size() + 1 > state.request->nMaxFile)
        return refuse_here(path, "The path is too long for this program.");
    return_path(state, path, name);
}

BOOL command(OpenFile& state, WPARAM id, WORD code) {
    switch (id) {
    case IDOK: accept(state); return TRUE;
    case IDCANCEL: EndDialog(state.dialog, 0); return TRUE;
    case kFileList:
        if (code == LBN_SELCHANGE || code == LBN_DBLCLK) show_selected_file(state);
        // accept reads the name field, so the selected file must already have been put there by
        // the line above.
        if (code == LBN_DBLCLK) accept(state);
        return TRUE;
    case kDirectoryList:
        if (code == LBN_DBLCLK) enter_selected_directory(state);
        return TRUE;
    case kFileTypes:
        if (code == CBN_SELCHANGE) choose_filter(state);
        return TRUE;
    case kDrives:
        if (code == CBN_SELCHANGE) choose_drive(state);
        return TRUE;
    default: return FALSE;
    }
}

UINT call_hook(const OpenFile& state, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    const OPENFILENAME& request = *state.request;
    if (!(request.Flags & OFN_ENABLEHOOK) || !request.lpfnHook) return 0;
    return request.lpfnHook(dialog, message, wParam, lParam);
}

BOOL initialise(HWND dialog, OpenFile& state) {
    state.dialog = dialog;
    open_dialogs()[dialog] = &state;
    OPENFILENAME& request = *state.request;
    SetWindowText(dialog, caption_of(state));

    // nFilterIndex counts from 1; 0 or a number past the list picks the first filter.
    size_t filter = request.nFilterIndex >= 1 && request.nFilterIndex <= state.filters.size()
                        ? request.nFilterIndex - 1 : 0;
    for (const FilterEntry& entry : state.filters)
        SendDlgItemMessage(dialog, kFileTypes, CB_ADDSTRING, 0, PointerParam(entry.description.c_str()));
    SendDlgItemMessage(dialog, kFileTypes, CB_SETCURSEL, (WPARAM)filter, 0);
    state.pattern = state.filters.empty() ? "*.*" : state.filters[filter].patterns;

    if (request.lpstrInitialDir && *request.lpstrInitialDir) change_directory(request.lpstrInitialDir);
    std::string directory, name;
    split_path(trimmed(request.lpstrFile ? request.lpstrFile : ""), directory, name);
    // A directory in lpstrFile comes after lpstrInitialDir and so wins, or is taken from there
    // when it is relative.
    if (!directory.empty()) change_directory(directory);
    if (has_wildcard(name)) state.pattern = name;
    show_directory(state);
    // Has to follow show_directory, which puts the pattern into the same field.
    if (!name.empty()) SetDlgItemText(dialog, kFileName, name.c_str());
    select_file_name(dialog);

    // The hook is called last, so it finds the controls filled and can change them; its answer is
    // not used.
    call_hook(state, dialog, WM_INITDIALOG, 0, PointerParam(&request));
    return FALSE;  // the focus is set
}

// Handles WM_INITDIALOG before looking in the table, since that message brings the state and
// enters the window there; messages before it find no entry and get FALSE.
BOOL open_file_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* state = static_cast<OpenFile*>(ParamPointer(lParam));
        return state ? initialise(dialog, *state) : TRUE;
    }
    auto found = open_dialogs().find(dialog);
    if (found == open_dialogs().end()) return FALSE;
    OpenFile& state = *found->second;
    if (message == WM_NCDESTROY) {
        // The state ends with GetOpenFileName's stack frame, so its pointer must not stay in the
        // table. The hook does not get this message.
        open_dialogs().erase(found);
        return FALSE;
    }
    if (UINT handled = call_hook(state, dialog, message, wParam, lParam)) return (BOOL)handled;
    // In the 16-bit packing wParam is the control's id and the high word of lParam the
    // notification code.
    if (message == WM_COMMAND) return command(state, wParam, HIWORD(lParam));
    return FALSE;
}

BOOL fail(DWORD error) {
    last_error = error;
    return FALSE;
}

}  // namespace

}  // namespace glim::user::commdlg

using namespace glim::user::commdlg;

BOOL GetOpenFileName(OPENFILENAME* request) {
    last_error = 0;
    if (!request || request->lStructSize != kRecordSize) return fail(CDERR_STRUCTSIZE);
    if (!request->lpstrFile || request->nMaxFile == 0) return fail(CDERR_INITIALIZATION);
    if ((request->Flags & OFN_ENABLEHOOK) && !request->lpfnHook) return fail(CDERR_NOHOOK);
    const DialogTemplate* dialog_template = &standard_open_template();
    if (request->Flags & OFN_ENABLETEMPLATE) {
        if (!request->lpTemplateName) return fail(CDERR_NOTEMPLATE);
        dialog_template = glim::kernel::find_dialog(request->hInstance, request->lpTemplateName);
        if (!dialog_template) return fail(CDERR_FINDRESFAILURE);
    }
    HWND owner = request->hwndOwner ? glim::user::dialogs::top_level_of(request->hwndOwner) : 0;
    if (owner == GetDesktopWindow()) owner = 0;

    // Must outlive the dialog, whose procedure works through a pointer to it; run_modal returns
    // below before it goes out of scope.
    OpenFile state;
    state.request = request;
    state.filters = parse_filter(request->lpstrFilter);
    HWND dialog = glim::user::dialogs::create_dialog(request->hInstance, *dialog_template, owner,
                                                     open_file_procedure, PointerParam(&state));
    if (!dialog) return fail(CDERR_INITIALIZATION);
    // return_path ends the dialog with IDOK and cancelling ends it with 0, which gives FALSE with
    // last_error still 0.
    return glim::user::dialogs::run_modal(dialog, owner) == IDOK;
}

DWORD CommDlgExtendedError() { return last_error; }
