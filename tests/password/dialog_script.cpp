/*
 * Drives a modal dialog from inside its own message loop. The constructor resets gShell and shows
 * an owner window; whenever the dialog waits, the owner's procedure passes WM_ENTERIDLE to OnIdle,
 * which runs one queued step per turn. A 50 ms timer on the same window has AnswerMessageBox
 * record and close boxes. The static procedure finds its object through gScript, so the lives of
 * two scripts must not overlap.
 */
#include "tests/password/dialog_script.h"

#include <gtest/gtest.h>

#include "shell/shell_state.h"

namespace password_test {

namespace {

DialogScript* gScript = nullptr;
const UINT kBoxWatch = 77;
// A dialog that waits this many turns after the last step has been left with no answer.
const int kPatience = 1200;

}  // namespace

DialogScript::DialogScript(glim::testing::HeadlessPlatform& platform) : platform(platform) {
    gShell = ShellState{};
    gShell.instance = RegisterModuleResources(&kModuleResources);
    gShell.screenWidth = static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN));
    gShell.screenHeight = static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN));
    WNDCLASS ownerClass = {};
    ownerClass.lpfnWndProc = OWNERPROC;
    ownerClass.hInstance = gShell.instance;
    ownerClass.hbrBackground = GetStockObject(BLACK_BRUSH);
    ownerClass.lpszClassName = "ScriptOwner";
    RegisterClass(&ownerClass);
    owner_ = CreateWindow("ScriptOwner", "", WS_POPUP, 0, 0, gShell.screenWidth,
                          gShell.screenHeight, 0, 0, gShell.instance, nullptr);
    ShowWindow(owner_, SW_SHOWNORMAL);
    UpdateWindow(owner_);
    // Message boxes keep the owner from hearing idle turns; a timer still reaches it.
    SetTimer(owner_, kBoxWatch, 50, nullptr);
    gScript = this;
}

DialogScript::~DialogScript() {
    KillTimer(owner_, kBoxWatch);
    DestroyWindow(owner_);
    UnregisterClass("ScriptOwner", gShell.instance);
    gScript = nullptr;
    platform.expect_no_leaks();  // every dialog, icon and box is gone with its owner
}

std::string DialogScript::ItemText(int id) const {
    char text[256] = "";
    GetDlgItemText(dialog_, id, text, sizeof text);
    return text;
}

void DialogScript::OnIdle(HWND dialog) {
    dialog_ = dialog;
    ++idle_count;
    if (!steps_.empty()) {
        // Taken off the queue before it runs, because a step may queue further steps, itself
        // included.
        auto step = std::move(steps_.front());
        steps_.pop_front();
        ++steps_taken;
        idles_without_steps_ = 0;
        step(dialog);
        return;
    }
    // Equality makes this report and cancel once, at turn 1200 without a step; any step starts the
    // count again.
    if (++idles_without_steps_ == kPatience) {
        ADD_FAILURE() << "the dialog was still open long after the script's last step";
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    }
}

void DialogScript::AnswerMessageBox() {
    HWND box = GetActiveWindow();
    // With the owner or the dialog active there is no box to answer.
    if (!box || box == owner_ || box == dialog_) return;
    BoxSeen seen;
    char text[512] = "";
    GetWindowText(box, text, sizeof text);
    seen.caption = text;
    text[0] = '\0';
    // A message box keeps its text in the control with id -1.
    GetWindowText(GetDlgItem(box, -1), text, sizeof text);
    seen.text = text;
    POINT client = {0, 0};
    ClientToScreen(box, &client);
    // With the client area at (100, 50) this reads the screen at (116, 78).
    seen.iconPixel = platform.pixel(client.x + 12 + 4, client.y + 12 + 16);
    boxes.push_back(seen);
    // Posted, so the box closes from its own loop after this handler has returned.
    PostMessage(box, WM_COMMAND, IDOK, 0);
}

LRESULT DialogScript::OWNERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ENTERIDLE:
        // For a dialog box the low word of lParam is the dialog's handle; idle turns of menus are
        // passed over.
        if (gScript && wParam == MSGF_DIALOGBOX) gScript->OnIdle(LOWORD(lParam));
        return 0;
    case WM_TIMER:
        if (gScript && wParam == kBoxWatch) gScript->AnswerMessageBox();
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace password_test
