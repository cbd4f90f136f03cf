// Edit fields: typing and editing keys, password masks, WM_GETTEXT cut to its buffer,
// EN_CHANGE on every change, the limit, the selection, and fields that take no input.
#include "dialog_session.h"

using namespace dialog_test;

namespace {

// The buffer holds 63 characters and the terminator; longer text would come back cut.
std::string text_of(HWND dialog, int id) {
    char buffer[64];
    GetDlgItemText(dialog, id, buffer, sizeof buffer);
    return buffer;
}

// An on_init hook for tests that type into the password field at once. Returning FALSE keeps the
// focus where it was just put.
BOOL focus_password(HWND dialog) {
    SetFocus(GetDlgItem(dialog, kPasswordEdit));
    return FALSE;
}

}  // namespace

TEST(EditField, PasswordShowsMasksAndGivesItsTextCutToTheBuffer) {
    glim::testing::HeadlessPlatform platform;
    DialogSession session(platform);
    session.on_init = focus_password;
    session.then([&](HWND) { platform.type("secret"); });
    session.then([&](HWND dialog) {
        // The same number of masks typed into a plain field must look the same.
        SetDlgItemText(dialog, kMaskEdit, "******");
        SetFocus(GetDlgItem(dialog, kRemember));  // no caret or selection in either field
    });
    // Gives the dialog another idle turn between the change of text and focus and the reading of
    // pixels.
    session.then([&](HWND) {});
    session.then([&](HWND dialog) {
        RECT typed, masks;
        GetWindowRect(GetDlgItem(dialog, kPasswordEdit), &typed);
        GetWindowRect(GetDlgItem(dialog, kMaskEdit), &masks);
        int differing = 0, dark = 0;
        // Both fields are 80 x 12 units at the same horizontal position, so pixels at equal
        // offsets can be compared. The first and last columns hold the border and are left out.
        for (int y = 0; y < typed.bottom - typed.top; ++y)
            for (int x = 1; x < typed.right - typed.left - 1; ++x) {
                uint32_t a = platform.pixel(typed.left + x, typed.top + y);
                if (a != platform.pixel(masks.left + x, masks.top + y)) ++differing;
                // Two blank fields would also match, so dark pixels are counted to prove that
                // something was drawn. The rows near the top and bottom are excluded, as the
                // border would count as dark.
                if (y > 1 && y < typed.bottom - typed.top - 2 && ((a >> 8) & 0xFF) < 0x80) ++dark;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(dark, 6) << "no masks drawn";

        char small[4];
        LRESULT copied = SendDlgItemMessage(dialog, kPasswordEdit, WM_GETTEXT, sizeof small,
                                            PointerParam(small));
        // A buffer of four takes three characters and the terminator, and the returned count
        // leaves the terminator out. The full length, 6, is still reported by WM_GETTEXTLENGTH,
        // and a size of 0 copies nothing.
        EXPECT_EQ(copied, 3);
        EXPECT_STREQ(small, "sec");
        EXPECT_EQ(SendDlgItemMessage(dialog, kPasswordEdit, WM_GETTEXTLENGTH, 0, 0), 6);
        EXPECT_EQ(SendDlgItemMessage(dialog, kPasswordEdit, WM_GETTEXT, 0, PointerParam(small)), 0);
        EndDialog(dialog, 0);
    });
    session.run("TESTDLG");
}

TEST(EditField, EveryChangeIsReportedDeletionsIncluded) {
    glim::testing::HeadlessPlatform platform;
    DialogSession session(platform);
    session.on_init = focus_password;
    session.then([&](HWND) { platform.type("abcd"); });
    session.then([&](HWND dialog) {
        // One notification for each of the four letters typed in the step before.
        EXPECT_EQ(session.count(WM_COMMAND, kPasswordEdit, EN_CHANGE), 4);
        platform.key(VK_BACK);                       // abc
        platform.key(VK_HOME);
        platform.key(VK_DELETE);                     // bc
        platform.key(VK_END);
        platform.key(VK_LEFT);
        platform.type("x");                          // bxc
        platform.key(VK_DELETE);                     // bx
        platform.key(VK_DELETE);                     // nothing left to delete: no change
    });
    session.then([&](HWND dialog) {
        EXPECT_EQ(text_of(dialog, kPasswordEdit), "bx");
        // Four from typing, then one each for Backspace, the first Delete, the "x" and the second
        // Delete, which makes 8. The last Delete finds the caret at the end and adds none.
        EXPECT_EQ(session.count(WM_COMMAND, kPasswordEdit, EN_CHANGE), 8);
        // The selection is packed into lParam, start in the low word and end in the high word, and
        // EM_GETSEL returns it packed the same way. Here it covers the "b" of "bx".
        SendDlgItemMessage(dialog, kPasswordEdit, EM_SETSEL, 0, MAKELPARAM(0, 1));
        EXPECT_EQ(SendDlgItemMessage(dialog, kPasswordEdit, EM_GETSEL, 0, 0), MAKELONG(0, 1));
        SendDlgItemMessage(dialog, kPasswordEdit, WM_CLEAR, 0, 0);  // deletes the selection
        EXPECT_EQ(text_of(dialog, kPasswordEdit), "x");
        EXPECT_EQ(session.count(WM_COMMAND, kPasswordEdit, EN_CHANGE), 9);
        SendDlgItemMessage(dialog, kPasswordEdit, WM_CLEAR, 0, 0);  // no selection: no change
        EXPECT_EQ(session.count(WM_COMMAND, kPasswordEdit, EN_CHANGE), 9);
        EndDialog(dialog, 0);
    });
    session.run("TESTDLG");
}

TEST(EditField, LimitSelectionAndReplacement) {
    glim::testing::HeadlessPlatform platform;
    DialogSession session(platform);
    session.on_init = [](HWND dialog) {
        SendDlgItemMessage(dialog, kNameEdit, EM_LIMITTEXT, 5, 0);
        SetDlgItemText(dialog, kNameEdit, "C:\\  Windows");  // setting the text ignores the limit
        // The text is 12 characters long, so this selects all of it.
        SendDlgItemMessage(dialog, kNameEdit, EM_SETSEL, 0, MAKELPARAM(0, 12));
        SetFocus(GetDlgItem(dialog, kNameEdit));
        return FALSE;
    };
    session.then([&](HWND dialog) {
        EXPECT_EQ(text_of(dialog, kNameEdit), "C:\\  Windows");
        platform.type("abcdefg");  // replaces the selection; the limit keeps five
    });
    session.then([&](HWND dialog) {
        EXPECT_EQ(text_of(dialog, kNameEdit), "abcde");
        // The "a" replaces the 12 selected characters, "b" to "e" fill the field up to five, and
        // "f" and "g" are each refused with one EN_MAXTEXT.
        EXPECT_EQ(session.count(WM_COMMAND, kNameEdit, EN_MAXTEXT), 2);
        platform.key_down(VK_SHIFT);
        platform.key(VK_HOME);  // selects back to the start
        // Shift is released before typing so that the "z" arrives as a plain key. The field is
        // full at this point, but the "z" fits because it replaces the five selected letters.
        platform.key_up(VK_SHIFT);
        platform.type("z");
    });
    session.then([&](HWND dialog) {
        EXPECT_EQ(text_of(dialog, kNameEdit), "z");
        EndDialog(dialog, 0);
    });
    session.run("TESTDLG");
}

TEST(EditField, UpperCaseFieldConvertsTypedAndSetText) {
    // These tables point at one another and the module is registered by address, so they are
    // static and stay valid after the test returns.
    static const DialogItemTemplate items[] = {
        {"EDIT", 5, "", 4, 4, 80, 12, WS_BORDER | WS_TABSTOP | ES_UPPERCASE}};
    static const DialogTemplate upper = {WS_POPUP | WS_CAPTION, 0, 0, 90, 20, "Upper", 0,
                                         nullptr, items, 1};
    static const DialogResource dialogs[] = {{{0, "UPPERDLG"}, &upper}};
    static const ModuleResources module = {"UPPER", "", nullptr, 0, dialogs, 1, nullptr, 0, nullptr, 0};
    glim::testing::HeadlessPlatform platform;
    DialogSession session(platform);
    std::string typed;
    session.then([&](HWND) { platform.type("c\\win"); });
    session.then([&](HWND dialog) {
        // Saved before the next line overwrites the field, and checked once the dialog has closed.
        typed = text_of(dialog, 5);
        SetDlgItemText(dialog, 5, "abc");
        EXPECT_EQ(text_of(dialog, 5), "ABC");
        EndDialog(dialog, 0);
    });
    // DialogBox is called directly because run would use the test module and its procedure. The
    // steps still run, since the session's window is the owner. The session's dialog handle is
    // never set this way, so steps must use the handle they are given. Returning TRUE for
    // WM_INITDIALOG lets the dialog manager focus the edit field.
    DialogBox(RegisterModuleResources(&module), "UPPERDLG", session.owner(), [](HWND, UINT message, WPARAM, LPARAM) -> BOOL { return message == WM_INITDIALOG; });
    EXPECT_EQ(typed, "C\\WIN");
}

TEST(DisabledControls, TakeNoInput) {
    glim::testing::HeadlessPlatform platform;
    DialogSession session(platform);
    session.on_init = [](HWND dialog) {
        EnableWindow(GetDlgItem(dialog, kPasswordEdit), FALSE);
        EnableWindow(GetDlgItem(dialog, kHelpButton), FALSE);
        EnableWindow(GetDlgItem(dialog, kBar), FALSE);
        SetScrollRange(GetDlgItem(dialog, kBar), SB_CTL, 0, 10, FALSE);
        // TRUE asks for the default focus, which goes to the first tab stop, the name field, as
        // the first step checks.
        return TRUE;
    };
    session.then([&](HWND dialog) {
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), kNameEdit);
        platform.key(VK_TAB);  // skips the disabled password field
    });
    session.then([&](HWND dialog) {
        // kMaskEdit comes next in the template but is no tab stop, so the check box is the next
        // place to land.
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), kRemember);
        POINT p = session.centre_of(kPasswordEdit);
        platform.click(p.x, p.y);
        // The click before this must not move the focus, so the "x" goes to the check box and not
        // to the password field.
        platform.type("x");
        p = session.centre_of(kHelpButton);
        platform.click(p.x, p.y);
        RECT bar;
        GetWindowRect(GetDlgItem(dialog, kBar), &bar);
        // Two pixels from the left end is on the bar's left arrow, which would send WM_HSCROLL if
        // the bar were enabled.
        platform.click(bar.left + 2, (bar.top + bar.bottom) / 2);
        // Alt+H is the mnemonic of "&Help"; a disabled button must ignore that as well as the
        // mouse.
        platform.key_down(VK_MENU);
        platform.key('H');
        platform.key_up(VK_MENU);
    });
    session.then([&](HWND dialog) {
        EXPECT_EQ(text_of(dialog, kPasswordEdit), "");
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), kRemember);
        EndDialog(dialog, 0);
    });
    session.run("TESTDLG");
    // The events belong to the session, not the dialog, so they can still be counted after the
    // run.
    EXPECT_EQ(session.count(WM_COMMAND, kHelpButton, BN_CLICKED), 0);
    EXPECT_EQ(session.count(WM_COMMAND, kPasswordEdit, EN_CHANGE), 0);
    for (const Event& e : session.events) EXPECT_NE(e.message, (UINT)WM_HSCROLL);
}

TEST(EditField, ReadOnlyNotesScrollByKeysAndBar) {
    glim::testing::HeadlessPlatform platform;
    DialogSession session(platform);
    std::string notes;
    // The field is 40 units high and a line of text takes 8, so at most five of the 30 lines fit
    // and there is plenty to scroll.
    for (int i = 1; i <= 30; ++i) notes += "Line " + std::to_string(i) + "\r\n";
    session.on_init = [&](HWND dialog) {
        SetDlgItemText(dialog, kNotes, notes.c_str());
        SetFocus(GetDlgItem(dialog, kNotes));
        return FALSE;
    };
    RECT field{};
    // Reads the text area without the border and without the scroll bar at the right. It uses
    // field, which stays empty until the first step fills it, so it must not be called before
    // then.
    auto snapshot = [&]() {
        std::vector<uint32_t> pixels;
        for (int y = field.top + 2; y < field.bottom - 2; ++y)
            for (int x = field.left + 2; x < field.right - 20; ++x) pixels.push_back(platform.pixel(x, y));
        return pixels;
    };
    std::vector<uint32_t> top, paged, back;
    session.then([&](HWND dialog) {
        GetWindowRect(GetDlgItem(dialog, kNotes), &field);
        platform.type("x");  // read-only: no change
        platform.key(VK_NEXT);
    });
    session.then([&](HWND dialog) {
        paged = snapshot();
        // The top view is taken after paging down and coming back, so the comparison also depends
        // on Home scrolling the text.
        platform.key(VK_HOME);
    });
    session.then([&](HWND dialog) {
        top = snapshot();
        // The bar's lower arrow scrolls one line.
        platform.click(field.right - 4, field.bottom - 4);
    });
    session.then([&](HWND dialog) {
        back = snapshot();
        EndDialog(dialog, 0);
    });
    session.run("TESTDLG");
    EXPECT_NE(paged, top);
    // One line down must differ both from the top and from a whole page down; an arrow that did
    // nothing or moved a page would fail one of these checks.
    EXPECT_NE(back, top);
    EXPECT_NE(back, paged);
    EXPECT_EQ(session.count(WM_COMMAND, kNotes, EN_CHANGE), 1);  // the one SetDlgItemText
}

TEST(EditField, AShortTextReplacingALongScrolledOneShowsFromItsStart) {
    glim::testing::HeadlessPlatform platform;
    DialogSession session(platform);
    session.then([&](HWND dialog) {
        SetFocus(GetDlgItem(dialog, kNameEdit));
        platform.type("a name far too long for the field to show at once");
    });
    session.then([&](HWND dialog) {
        // An end of -1 means the end of the text, so everything is selected.
        SendDlgItemMessage(dialog, kNameEdit, EM_SETSEL, 0, MAKELPARAM(0, -1));
        // The long text has scrolled the field sideways. If that offset stayed after the
        // replacement, the "W" would be drawn out of place or out of sight.
        platform.type("W");
    });
    session.then([&](HWND dialog) {
        // kMaskEdit has the same size and has never been scrolled, so it shows how a lone "W"
        // should look.
        SetDlgItemText(dialog, kMaskEdit, "W");
        SetFocus(GetDlgItem(dialog, kRemember));  // no caret in either field
    });
    session.then([&](HWND) {});
    session.then([&](HWND dialog) {
        RECT typed, set;
        GetWindowRect(GetDlgItem(dialog, kNameEdit), &typed);
        GetWindowRect(GetDlgItem(dialog, kMaskEdit), &set);
        int differing = 0;
        // Each comparison adds 1 for a differing pixel and 0 for an equal one; as before, the
        // border columns are skipped.
        for (int y = 0; y < typed.bottom - typed.top; ++y)
            for (int x = 1; x < typed.right - typed.left - 1; ++x)
                differing += platform.pixel(typed.left + x, typed.top + y) != platform.pixel(set.left + x, set.top + y);
        EXPECT_EQ(differing, 0);
        EndDialog(dialog, 0);
    });
    session.run("TESTDLG");
}
