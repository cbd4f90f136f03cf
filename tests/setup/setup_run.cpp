#include "setup_run.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/presentation.h"
#include "kernel/paths.h"
#include "setup/setup_dialog.h"
#include "setup/setup_state.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

namespace setup_test {

SetupRun* SetupRun::current_ = nullptr;

SetupRun::SetupRun(int depth, const char* controlIni, int width, int height)
    : platform(width, height, depth) {
    current_ = this;
    if (controlIni) {
        std::string windows;
        glim::kernel::resolve_path("C:\\WINDOWS", windows, false);
        std::filesystem::create_directories(windows);
        std::ofstream(windows + "/CONTROL.INI") << "[Glimmerframes]\n" << controlIni;
    }
    gShell = ShellState{};
    gSettings = SaverSettings{};
    gSetup = SetupState{};
    gPresentation = PresentationState{};
    gShell.instance = RegisterModuleResources(&kModuleResources);
    gShell.screenWidth = (int16_t)GetSystemMetrics(SM_CXSCREEN);
    gShell.screenHeight = (int16_t)GetSystemMetrics(SM_CYSCREEN);
    gShell.paletteDisplay = depth == 8;
    gShell.setupMode = 1;
    ReadBackgroundColour();
    ReadDisplaySettings();
    gShell.backgroundBrush = CreateSolidBrush(BackgroundColour());
    WNDCLASS ownerClass = {};
    ownerClass.lpfnWndProc = OWNERPROC;
    ownerClass.hInstance = gShell.instance;
    ownerClass.hbrBackground = gShell.backgroundBrush;
    ownerClass.lpszClassName = "SetupTestOwner";
    RegisterClass(&ownerClass);
    gShell.window = CreateWindow("SetupTestOwner", "", WS_POPUP, 0, 0, gShell.screenWidth,
                                 gShell.screenHeight, 0, 0, gShell.instance, nullptr);
}

// After run() the window and class are already gone and this does nothing more. It matters for a
// test that leaves before calling run().
SetupRun::~SetupRun() {
    if (IsWindow(gShell.window)) DestroyWindow(gShell.window);
    UnregisterClass("SetupTestOwner", gShell.instance);
    current_ = nullptr;
}

void SetupRun::run() {
    RunSetup(gShell.window);
    // Steps left over mean that the dialog closed earlier than the script expected.
    EXPECT_TRUE(steps_.empty()) << steps_.size() << " steps never ran";
    EXPECT_FALSE(IsWindow(setupDialog));
    DestroyWindow(gShell.window);
    UnregisterClass("SetupTestOwner", gShell.instance);
    platform.expect_no_leaks();
    // front() is evaluated only when the check fails, and then the list has an entry.
    EXPECT_TRUE(platform.problems().empty()) << platform.problems().front();
}

void SetupRun::next_step(HWND dialog) {
    if (!steps_.empty()) {
        // The step leaves the queue before it runs, so a dialog that waits while it is running
        // gets the following step and not the same one again.
        auto step = std::move(steps_.front());
        steps_.pop_front();
        idleWithoutSteps_ = 0;
        step(dialog);
    } else if (++idleWithoutSteps_ > 60) {
        // A script that forgot to end its dialog fails instead of hanging.
        ADD_FAILURE() << "a dialog was still open after its script";
        // The count is not reset here, so when a nested dialog is ended this way, the setup dialog
        // beneath it is ended at its next wait.
        EndDialog(dialog, 0);
    }
}

LRESULT SetupRun::OWNERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    SetupRun* run = current_;
    if (message != WM_ENTERIDLE || !run) return DefWindowProc(window, message, wParam, lParam);
    HWND dialog = (HWND)LOWORD(lParam);
    // The first dialog to wait is the setup dialog. It is subclassed before its first step, so
    // that no dialog opened by a step is missed.
    if (!run->setupDialog) {
        run->setupDialog = dialog;
        run->setupProcedure_ = SetWindowLong(dialog, GWL_WNDPROC, ProcedureLong(SUBCLASSPROC));
    }
    run->next_step(dialog);
    return 0;
}

LRESULT SetupRun::SUBCLASSPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    SetupRun* run = current_;
    // WM_ENTERIDLE arrives here from dialogs owned by the setup dialog, whereas its own waits go
    // to OWNERPROC.
    if (message == WM_ENTERIDLE && run) {
        ++run->nestedDialogs;
        run->next_step((HWND)LOWORD(lParam));
    }
    return CallWindowProc(LongProcedure(run->setupProcedure_), window, message, wParam, lParam);
}

POINT SetupRun::centre_of(HWND dialog, int id) const {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    return POINT{(int16_t)((r.left + r.right) / 2), (int16_t)((r.top + r.bottom) / 2)};
}

void SetupRun::click(HWND dialog, int id) {
    POINT p = centre_of(dialog, id);
    platform.click(p.x, p.y);
}

// Rows are one line of the list's font high, inside its one-pixel border.
POINT SetupRun::row_centre(HWND dialog, int listId, int row) const {
    HWND list = GetDlgItem(dialog, listId);
    HDC dc = GetDC(0);
    HGDIOBJ former = SelectObject(dc, (HFONT)SendMessage(list, WM_GETFONT, 0, 0));
    TEXTMETRIC metrics = {};
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, former);
    ReleaseDC(0, dc);
    RECT r;
    GetWindowRect(list, &r);
    return POINT{(int16_t)(r.left + 12), (int16_t)(r.top + 1 + row * metrics.tmHeight + metrics.tmHeight / 2)};
}

void SetupRun::click_row(HWND dialog, int listId, int row) {
    POINT p = row_centre(dialog, listId, row);
    platform.click(p.x, p.y);
}

// Two clicks on one point count as a double click only in quick succession, so nothing may come
// between them.
void SetupRun::double_click_row(HWND dialog, int listId, int row) {
    click_row(dialog, listId, row);
    click_row(dialog, listId, row);
}

std::string SetupRun::text_of(HWND dialog, int id) const {
    char text[256] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

std::string SetupRun::host_path(const std::string& relative) const {
    std::string root;
    glim::kernel::resolve_path("C:\\", root, true);
    return root + "/" + relative;
}

// The content is no picture, just enough for the file to exist and be listed.
void SetupRun::make_file(const std::string& relative) const {
    std::string path = host_path(relative);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "x";
}

std::string SetupRun::control_ini() const {
    std::string path;
    if (!glim::kernel::resolve_path("C:\\WINDOWS\\CONTROL.INI", path, true)) return "";
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    std::string lines = text.str();
    // Carriage returns are dropped so that tests can compare with plain "\n" line ends.
    std::erase(lines, '\r');
    return lines;
}

}  // namespace setup_test
