// A scripted run of a modal dialog: an owner window whose WM_ENTERIDLE handler performs the
// next step of the script each time the dialog waits, and a dialog procedure that records
// what the dialog tells it. OK ends the dialog with 100, Cancel with 200.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api.h"
#include "support/headless.h"

namespace dialog_test {

struct Event {
    UINT message;
    int id;       // WM_COMMAND: control ID; WM_HSCROLL: scroll code
    int code;     // WM_COMMAND: notification; WM_HSCROLL: position
    HWND control;
};

constexpr int kOkResult = 100;
constexpr int kCancelResult = 200;
constexpr UINT kEndMessage = WM_USER + 5;  // ends the dialog with its wParam

class DialogSession {
public:
    explicit DialogSession(glim::testing::HeadlessPlatform& platform);
    ~DialogSession();

    // Runs the template (by name) modally over the owner; returns DialogBox's result.
    int run(const char* template_name);

    // The next idle notification performs `step`; steps run one per idle turn.
    void then(std::function<void(HWND dialog)> step) { steps_.push_back(std::move(step)); }

    // Screen point in the middle of a control.
    POINT centre_of(int id) const;
    HWND item(int id) const { return GetDlgItem(dialog_, id); }
    HWND dialog() const { return dialog_; }
    HWND owner() const { return owner_; }

    std::vector<Event> events;                     // WM_COMMAND and WM_HSCROLL, in order
    std::function<BOOL(HWND)> on_init;             // WM_INITDIALOG; default TRUE
    std::function<BOOL(HWND, UINT, WPARAM, LPARAM)> extra;  // other messages
    int idle_count = 0;
    std::vector<LPARAM> idle_params;               // lParam of each WM_ENTERIDLE
    std::vector<WPARAM> idle_wparams;
    std::vector<uint32_t> idle_times;
    bool owner_enabled_while_waiting = true;

    int count(UINT message, int id, int code) const;

    glim::testing::HeadlessPlatform& platform;
    static DialogSession* current;

private:
    static BOOL dialog_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT owner_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND owner_ = 0;
    HWND dialog_ = 0;
    std::deque<std::function<void(HWND)>> steps_;
    int idles_without_steps_ = 0;
};

// The module holding the test templates; registered once per platform.
HINSTANCE test_instance();

// Control IDs of the test dialog "TESTDLG".
enum : int {
    kNameLabel = 10,
    kNameEdit = 11,
    kPasswordLabel = 12,
    kPasswordEdit = 13,
    kRemember = 14,
    kBar = 15,
    kList = 16,
    kDropList = 17,
    kSimpleCombo = 18,
    kGroup = 19,
    kFrame = 20,
    kIcon = 21,
    kHelpButton = 22,
    kMaskEdit = 23,
    kNotes = 24,
    kHiddenFrame = 25,
};

}  // namespace dialog_test
