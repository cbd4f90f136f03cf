// A scripted run of one of the program's modal dialogs on a headless screen: an owner window
// whose WM_ENTERIDLE performs the next step each time the dialog waits, and which notes
// and answers (with OK) every message box that the dialog opens.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/api.h"
#include "tests/support/headless.h"

namespace password_test {

struct BoxSeen {
    std::string caption;
    std::string text;
    uint32_t iconPixel = 0;  // at the left of the icon's disc or sign
};

class DialogScript {
public:
    // Registers the program's resources and shows an owner covering the screen; when the
    // script goes, nothing may be left in the handle table.
    explicit DialogScript(glim::testing::HeadlessPlatform& platform);
    ~DialogScript();

    // The next idle notification performs `step`.
    void then(std::function<void(HWND dialog)> step) { steps_.push_back(std::move(step)); }

    HWND owner() const { return owner_; }
    HWND dialog() const { return dialog_; }
    std::string ItemText(int id) const;
    bool ItemEnabled(int id) const { return IsWindowEnabled(GetDlgItem(dialog_, id)); }
    int FocusId() const { return GetDlgCtrlID(GetFocus()); }

    std::vector<BoxSeen> boxes;
    int idle_count = 0;
    int steps_taken = 0;
    glim::testing::HeadlessPlatform& platform;

private:
    static LRESULT OWNERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnIdle(HWND dialog);
    void AnswerMessageBox();

    HWND owner_ = 0;
    HWND dialog_ = 0;
    std::deque<std::function<void(HWND)>> steps_;
    int idles_without_steps_ = 0;
};

}  // namespace password_test
