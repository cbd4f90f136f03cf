// The dialog keyboard: Tab order, mnemonics, Enter for the default button, Escape and the
// system menu's Close as IDCANCEL.
#include "dialog_session.h"

using namespace dialog_test;

namespace {

// Sends synthetic keys to a modal dialog and checks where the focus lands, which result the dialog
// returns and which notifications arrive. Each test queues its steps with session.then before
// session.run starts the dialog. Keys go out in one step and their effect is read in a following
// one, so the dialog can handle them in between. A step that leaves the dialog open needs a later
// one that calls EndDialog, or run would not return.
void alt(glim::testing::HeadlessPlatform& platform, int key) {
    platform.key_down(VK_MENU);
    platform.key(key);
    platform.key_up(VK_MENU);
}

// Shift is released after the Tab; if it stayed down, later Tabs would go backward too.
void shift_tab(glim::testing::HeadlessPlatform& platform) {
    platform.key_down(VK_SHIFT);
    platform.key(VK_TAB);
    platform.key_up(VK_SHIFT);
}

int focus_id() { return GetDlgCtrlID(GetFocus()); }

}  // namespace

TEST(DialogKeyboard, TabAndShiftTabFollowTheTabStops) {
    glim::testing::HeadlessPlatform platform;
    DialogSession session(platform);
    std::vector<int> seen;
    // Each step notes where the previous key left the focus before it sends the next key. From
    // kNameEdit two Tabs give kPasswordEdit and kRemember, then three Shift+Tabs give
    // kPasswordEdit, kNameEdit and kHelpButton.
    auto note = [&](HWND) { seen.push_back(focus_id()); };
    session.then([&](HWND) { platform.key(VK_TAB); });
    session.then([&](HWND d) { note(d); platform.key(VK_TAB); });
    session.then([&](HWND d) { note(d); shift_tab(platform); });
    session.then([&](HWND d) { note(d); shift_tab(platform); });
    session.then([&](HWND d) { note(d); shift_tab(platform); });
    session.then([&](HWND d) { note(d); EndDialog(d, 0); });
    session.run("TESTDLG");
    // The mask field has no tab stop; backward from the first stop wraps to the last.
    EXPECT_EQ(seen, (std::vector<int>{kPasswordEdit, kRemember, kPasswordEdit, kNameEdit, kHelpButton}));
}

TEST(DialogKeyboard, KeysEndOrSteerTheDialog) {
    struct Case {
        const char* name;
        int start_focus;  // 0: the first tab stop
        std::function<void(glim::testing::HeadlessPlatform&)> keys;
        int expected_result;  // -1: the dialog stays open
        int expected_focus;   // 0: not checked
    } cases[] = {
        {"Enter in a field presses the default button", 0,
         [](auto& p) { p.key(VK_RETURN); }, kOkResult, 0},
        {"Enter on a push button presses that button", IDCANCEL,
         [](auto& p) { p.key(VK_RETURN); }, kCancelResult, 0},
        {"Escape is Cancel", 0, [](auto& p) { p.key(VK_ESCAPE); }, kCancelResult, 0},
        {"the system menu's Close is Cancel", 0, [](auto& p) { p.syscommand(SC_CLOSE); },
         kCancelResult, 0},
        {"Space on a push button clicks it", IDOK, [](auto& p) { p.key(VK_SPACE); }, kOkResult, 0},
        {"Alt and a label's letter focus the field after the label", IDOK,
         [](auto& p) { alt(p, 'P'); }, -1, kPasswordEdit},
        {"a plain letter is a mnemonic where the focus takes no characters", IDOK,
         [](auto& p) { p.type("n"); }, -1, kNameEdit},
        {"a plain letter is text in a field", kPasswordEdit, [](auto& p) { p.type("n"); }, -1,
         kPasswordEdit},
        {"arrows move between buttons", IDOK, [](auto& p) { p.key(VK_RIGHT); }, -1, IDCANCEL},
        {"arrows pass fields without tab stops and skip labels", kRemember,
         [](auto& p) { p.key(VK_UP); }, -1, kMaskEdit},
        {"arrows wrap within their group", kHelpButton, [](auto& p) { p.key(VK_DOWN); }, -1, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh platform and dialog for each row keep one row's focus and key state out of the
        // next.
        glim::testing::HeadlessPlatform platform;
        DialogSession session(platform);
        session.on_init = [&](HWND dialog) {
            // TRUE leaves the first focus to the dialog manager. Once SetFocus has been called the
            // answer must be FALSE, or the row's starting focus would be replaced by the first tab
            // stop.
            if (!c.start_focus) return TRUE;
            SetFocus(GetDlgItem(dialog, c.start_focus));
            return FALSE;
        };
        session.then([&](HWND) { c.keys(platform); });
        int focus = 0;
        // In rows where the keys leave the dialog open, this step reads the focus and ends the
        // dialog with -1, the result those rows expect.
        session.then([&](HWND dialog) {
            focus = focus_id();
            EndDialog(dialog, -1);
        });
        EXPECT_EQ(session.run("TESTDLG"), c.expected_result);
        if (c.expected_focus) {
            EXPECT_EQ(focus, c.expected_focus);
        }
    }
}

TEST(DialogKeyboard, CheckBoxMnemonicTogglesAndNotifies) {
    glim::testing::HeadlessPlatform platform;
    DialogSession session(platform);
    // Alt+R both checks the box and moves the focus to it, which is why the plain Space in the
    // next step unchecks the same box. That makes two BN_CLICKED notifications by two routes.
    session.then([&](HWND) { alt(platform, 'R'); });
    session.then([&](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, kRemember), 1u);
        EXPECT_EQ(focus_id(), kRemember);
        platform.key(VK_SPACE);
    });
    session.then([&](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, kRemember), 0u);
        EndDialog(dialog, 0);
    });
    session.run("TESTDLG");
    EXPECT_EQ(session.count(WM_COMMAND, kRemember, BN_CLICKED), 2);
}

TEST(DialogKeyboard, EnterWithoutADefaultButtonSendsOk) {
    glim::testing::HeadlessPlatform platform;
    DialogSession session(platform);
    session.on_init = [](HWND dialog) {
        // The focus is placed on an item of this template by its number, so FALSE is returned to
        // keep it there when Enter arrives.
        SetFocus(GetDlgItem(dialog, 8));
        return FALSE;
    };
    session.then([&](HWND) { platform.key(VK_RETURN); });
    EXPECT_EQ(session.run("PLAINDLG"), kOkResult);
    EXPECT_EQ(session.count(WM_COMMAND, IDOK, BN_CLICKED), 1);
}
