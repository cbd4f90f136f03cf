// The WinHelp stand-in. The help file is found like a DOS path (a bare name in the current
// directory, then in the Windows directory, then beside the program or where it was
// installed), and a message box says so when it is nowhere; when it is text it is shown in
// a read-only multi-line field of a top-level window placed where "M_WindowPosition" of
// WIN.INI says.
// Help of Windows 3.1 ran as a program of its own, so its window does not count among the
// calling program's objects. Anything but text shows nothing.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/handles.h"
#include "user/dialogs/dialog_manager.h"
#include "user/dialogs/help_record.h"

namespace glim::user::dialogs {

namespace {

constexpr const char* kHelpClass = "GlimHelp";
constexpr DWORD kMaximumHelpBytes = 256 * 1024;
constexpr int kTextId = 100;

std::vector<HelpCall>& calls() {
    static std::vector<HelpCall> list;
    return list;
}
HWND frame_window = 0;
HWND text_field = 0;

bool is_bare_name(const char* name) {
    for (const char* p = name; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') return false;
    return true;
}

// A host file as a path through drive Z:, the host's root; empty when it is no regular file.
std::string host_file_on_z(const std::filesystem::path& host) {
    std::error_code failed;
    if (!std::filesystem::is_regular_file(host, failed)) return {};
    std::string path = "Z:" + host.string();
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Beside the program (a build tree keeps it there), then where an installed program keeps
// it: share/glimmerframes beside its bin directory.
std::string help_path_near_program(const char* name) {
    std::error_code failed;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) return {};
    std::string beside = host_file_on_z(program.parent_path() / name);
    if (!beside.empty()) return beside;
    return host_file_on_z(program.parent_path().parent_path() / "share" / "glimmerframes" / name);
}

HFILE open_help_file(const char* name) {
    HFILE file = _lopen(name, OF_READ | OF_SHARE_DENY_NONE);
    if (file != HFILE_ERROR || !is_bare_name(name)) return file;
    char directory[144];
    UINT length = GetWindowsDirectory(directory, sizeof directory);
    if (length > 0 && length < sizeof directory) {
        std::string path = std::string(directory) + "\\" + name;
        file = _lopen(path.c_str(), OF_READ | OF_SHARE_DENY_NONE);
        if (file != HFILE_ERROR) return file;
    }
    std::string path = help_path_near_program(name);
    return path.empty() ? HFILE_ERROR : _lopen(path.c_str(), OF_READ | OF_SHARE_DENY_NONE);
}

// The help program told its user when it found no file; a silent Help button looks broken.
void say_not_found(HWND window, const char* name) {
    std::string text = std::string("Cannot find the help file ") + name +
                       " in the current directory, the Windows directory or beside the program.";
    MessageBox(window, text.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
}

// The whole file, or false when it cannot be read or is too large to be a help text.
bool read_file(HFILE file, std::string& content) {
    char chunk[4096];
    for (;;) {
        UINT got = _lread(file, chunk, sizeof chunk);
        if (got == (UINT)-1) return false;
        if (got == 0) return true;
        if (content.size() + got > kMaximumHelpBytes) return false;
        content.append(chunk, got);
    }
}

bool is_text(const std::string& content) {
    for (unsigned char c : content)
        if (c < 0x20 && c != '\r' && c != '\n' && c != '\t' && c != '\f') return false;
    return true;
}

// "[left,top,width,height,maximised]" as the help program keeps it; the default otherwise.
RECT window_place() {
    char value[64];
    GetProfileString("Windows Help", "M_WindowPosition", "[4,4,638,480,0]", value, sizeof value);
    int left = 4, top = 4, width = 638, height = 480, maximised = 0;
    if (std::sscanf(value, "[%d,%d,%d,%d,%d]", &left, &top, &width, &height, &maximised) < 4) {
        left = 4, top = 4, width = 638, height = 480;
    }
    int screen_width = GetSystemMetrics(SM_CXSCREEN), screen_height = GetSystemMetrics(SM_CYSCREEN);
    width = std::clamp(width, 120, std::max(120, screen_width));
    height = std::clamp(height, 80, std::max(80, screen_height));
    left = std::clamp(left, 0, std::max(0, screen_width - width));
    top = std::clamp(top, 0, std::max(0, screen_height - height));
    return RECT{(int16_t)left, (int16_t)top, (int16_t)(left + width), (int16_t)(top + height)};
}

LRESULT help_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE: {
        RECT client;
        GetClientRect(window, &client);
        if (text_field && IsWindow(text_field)) MoveWindow(text_field, 0, 0, client.right, client.bottom, TRUE);
        return 0;
    }
    case WM_SETFOCUS:
        if (text_field && IsWindow(text_field)) SetFocus(text_field);
        return 0;
    case WM_DESTROY:
        if (frame_window == window) frame_window = text_field = 0;
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

void show_text(const std::string& file, const std::string& content) {
    register_classes();
    WNDCLASS help_class{};
    help_class.lpfnWndProc = help_procedure;
    help_class.hCursor = LoadCursor(0, IDC_ARROW);
    help_class.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    help_class.lpszClassName = kHelpClass;
    RegisterClass(&help_class);
    if (!frame_window || !IsWindow(frame_window)) {
        RECT place = window_place();
        std::string title = "Help - " + file;
        frame_window = CreateWindow(kHelpClass, title.c_str(), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                                    place.left, place.top, place.right - place.left, place.bottom - place.top, 0, 0,
                                    0, nullptr);
        if (!frame_window) return;
        glim::core::handles().set_permanent(frame_window);
        RECT client;
        GetClientRect(frame_window, &client);
        text_field = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY, 0, 0,
                                  client.right, client.bottom, frame_window, (HMENU)kTextId, 0, nullptr);
        if (text_field) glim::core::handles().set_permanent(text_field);
    }
    if (text_field) SendMessage(text_field, WM_SETTEXT, 0, text_param(content.c_str()));
    ShowWindow(frame_window, SW_SHOWNORMAL);
    UpdateWindow(frame_window);
}

}  // namespace

const std::vector<HelpCall>& help_calls() { return calls(); }
void clear_help_calls() { calls().clear(); }
HWND help_window() { return frame_window && IsWindow(frame_window) ? frame_window : 0; }

}  // namespace glim::user::dialogs

using namespace glim::user::dialogs;

BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, DWORD data) {
    calls().push_back({window, helpFile ? helpFile : "", command, data});
    if (command == HELP_QUIT) {
        if (HWND shown = help_window()) DestroyWindow(shown);
        return TRUE;
    }
    if (!helpFile || !*helpFile) return FALSE;
    HFILE file = open_help_file(helpFile);
    if (file == HFILE_ERROR) {
        say_not_found(window, helpFile);
        return FALSE;
    }
    std::string content;
    bool readable = read_file(file, content);
    _lclose(file);
    if (!readable) return FALSE;
    // A real help file is not text: the stand-in then shows nothing.
    if (is_text(content)) show_text(helpFile, content);
    return TRUE;
}
