// The modal loop: the owner waits disabled and hears WM_ENTERIDLE once per frame, messages
// posted to the dialog from there are handled, and WM_INITDIALOG's answer picks the focus.
#include "dialog_session.h"

using namespace dialog_test;

// Exercises the modal loop from start to end: the owner's idle notifications, the first focus,
// nested boxes, early endings and the access to dialog items. The session records what owner and
// dialog procedure receive, on_init answers WM_INITDIALOG, and extra sees the dialog's messages.
// Queued steps act on the running dialog, and the value given to EndDialog comes back from run.
// Most results are therefore checked after run has returned, from variables that the lambdas
// captured by reference.
TEST(ModalLoop, OwnerHearsEnterIdleOncePerFrameAndItsPostReachesTheDialog) {
    glim::testing::HeadlessPlatform platform;
    DialogSession session(platform);
    for (int i = 0; i < 5; ++i) session.then([](HWND) {});
    // The end is posted rather than done here, so the result 42 can come back only if the loop
    // fetches and dispatches the dialog's queued messages.
    session.then([](HWND dialog) { PostMessage(dialog, kEndMessage, 42, 0); });

    EXPECT_EQ(session.run("TESTDLG"), 42);

    // Five empty steps and the posting one make six turns, hence at least six notifications.
    ASSERT_GE(session.idle_count, 6);
    for (size_t i = 0; i < session.idle_params.size(); ++i) {
        EXPECT_EQ(session.idle_wparams[i], MSGF_DIALOGBOX);
        // The low word of WM_ENTERIDLE's lParam is the handle of the waiting dialog.
        EXPECT_EQ((HWND)LOWORD(session.idle_params[i]), session.dialog());
    }
    // At most one notification in each 60 Hz frame.
    for (size_t i = 1; i < session.idle_times.size(); ++i)
        EXPECT_NE(session.idle_times[i] * 60 / 1000, session.idle_times[i - 1] * 60 / 1000)
            << "two idle notifications in one frame at " << session.idle_times[i];
    EXPECT_FALSE(session.owner_enabled_while_waiting);
    EXPECT_TRUE(IsWindowEnabled(session.owner()));
}

TEST(ModalLoop, InitDialogAnswerDecidesTheFirstFocus) {
    struct Case {
        const char* name;
        bool set_own_focus;
        int expected_focus;
    } cases[] = {
        {"TRUE gives the first tab stop", false, kNameEdit},
        {"FALSE keeps the procedure's choice", true, kPasswordEdit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glim::testing::HeadlessPlatform platform;
        DialogSession session(platform);
        session.on_init = [&](HWND dialog) {
            if (!c.set_own_focus) return TRUE;
            // The second field is chosen because it is not the first tab stop; otherwise both rows
            // would end on the same control and prove nothing.
            SetFocus(GetDlgItem(dialog, kPasswordEdit));
            return FALSE;
        };
        int focus_id = 0;
        session.then([&](HWND dialog) {
            focus_id = GetDlgCtrlID(GetFocus());
            EndDialog(dialog, 1);
        });
        EXPECT_EQ(session.run("TESTDLG"), 1);
        EXPECT_EQ(focus_id, c.expected_focus);
    }
}

TEST(ModalLoop, UnknownTemplateFailsWithoutAWindow) {
    glim::testing::HeadlessPlatform platform;
    DialogSession session(platform);
    // No step is queued and no procedure is given, since nothing should be created. The -1 reports
    // the failure, and the owner must not be left disabled by it.
    EXPECT_EQ(DialogBox(test_instance(), "NOSUCHDLG", session.owner(), nullptr), -1);
    EXPECT_TRUE(IsWindowEnabled(session.owner()));
}

TEST(DialogItems, IntegersAndTextThroughTheControls) {
    glim::testing::HeadlessPlatform platform;
    DialogSession session(platform);
    session.then([&](HWND dialog) {
        // 65535 is the largest unsigned 16-bit value; taken as signed it would be shown as -1.
        SetDlgItemInt(dialog, kNameEdit, 65535, FALSE);
        char text[16];
        GetDlgItemText(dialog, kNameEdit, text, sizeof text);
        EXPECT_STREQ(text, "65535");
        // The last argument, TRUE, makes the value be written as signed, with its minus sign.
        SetDlgItemInt(dialog, kNameEdit, (UINT)-5, TRUE);
        GetDlgItemText(dialog, kNameEdit, text, sizeof text);
        EXPECT_STREQ(text, "-5");

        struct Case {
            const char* text;
            BOOL is_signed;
            BOOL translated;
            int value;
        } cases[] = {
            {"42", FALSE, TRUE, 42},     {"  7", FALSE, TRUE, 7},   {"-3", TRUE, TRUE, -3},
            {"-3", FALSE, FALSE, 0},     {"12a", FALSE, FALSE, 0},  {"", FALSE, FALSE, 0},
            {"65536", FALSE, FALSE, 0},  {"40000", TRUE, FALSE, 0},
        };
        // Unsigned numbers go up to 65535, so "65536" is refused; signed ones go up to 32767, so
        // "40000" is refused with is_signed. A minus sign without is_signed, trailing letters and
        // an empty field are refused too, while leading spaces are skipped.
        for (const Case& c : cases) {
            SetDlgItemText(dialog, kNameEdit, c.text);
            // Starts at -1, neither TRUE nor FALSE, so a call that never sets the flag fails the
            // comparison in every row.
            BOOL translated = -1;
            int value = (int)GetDlgItemInt(dialog, kNameEdit, &translated, c.is_signed);
            EXPECT_EQ(translated, c.translated) << c.text;
            if (c.translated) {
                EXPECT_EQ(value, c.value) << c.text;
            }
        }
        CheckDlgButton(dialog, kRemember, 1);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kRemember), 1u);
        EXPECT_EQ(GetDlgItem(dialog, 9999), 0);
        // A message to an item that does not exist has no receiver and gives 0.
        EXPECT_EQ(SendDlgItemMessage(dialog, 9999, WM_GETTEXTLENGTH, 0, 0), 0);

        // Dialog units are quarters of the average character width and eighths of its height, so 4
        // by 8 maps to one character cell in pixels.
        RECT units{0, 0, 4, 8};
        MapDialogRect(dialog, &units);
        EXPECT_GT(units.right, 0);
        EXPECT_GT(units.bottom, units.right);  // a character is taller than wide
        EndDialog(dialog, 3);
    });
    EXPECT_EQ(session.run("TESTDLG"), 3);
}

TEST(ModalLoop, NestedMessageBoxReturnsActivationAndFocusToTheDialog) {
    glim::testing::HeadlessPlatform platform;
    DialogSession session(platform);
    bool dialog_disabled_meanwhile = false;
    session.extra = [&](HWND dialog, UINT message, WPARAM, LPARAM lParam) -> BOOL {
        // The box is owned by the dialog, so the dialog hears the box's idle turns.
        if (message != WM_ENTERIDLE) return FALSE;
        dialog_disabled_meanwhile = !IsWindowEnabled(dialog);
        // Enter answers the box from within its own loop; the step that opened it is still inside
        // MessageBox at this time.
        platform.key(VK_RETURN);
        return TRUE;
    };
    int answer = 0;
    session.then([&](HWND dialog) {
        // The focus is moved off the first tab stop, so finding it here again later shows a
        // restored focus and not a default one.
        SetFocus(GetDlgItem(dialog, kPasswordEdit));
        answer = MessageBox(dialog, "Wrong.", "Change Password", MB_OK | MB_ICONHAND);
    });
    int focus = 0;
    bool active = false;
    session.then([&](HWND dialog) {
        focus = GetDlgCtrlID(GetFocus());
        active = GetActiveWindow() == dialog;
        EndDialog(dialog, 5);
    });
    EXPECT_EQ(session.run("TESTDLG"), 5);
    EXPECT_EQ(answer, IDOK);
    EXPECT_TRUE(dialog_disabled_meanwhile);
    EXPECT_TRUE(active);
    EXPECT_EQ(focus, kPasswordEdit);
}

TEST(ModalLoop, DialogEndedWhileItStartsIsNeverShown) {
    glim::testing::HeadlessPlatform platform;
    DialogSession session(platform);
    bool shown = true;
    session.on_init = [&](HWND dialog) {
        // Sent, not posted, so the dialog is ended before WM_INITDIALOG has returned.
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
        return TRUE;
    };
    session.extra = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> BOOL {
        // A nonzero wParam means that the window is being shown; hiding sends the same message
        // with 0.
        if (message == WM_SHOWWINDOW && wParam) shown = true;
        return FALSE;
    };
    // Cleared just before the dialog starts, so that a true afterwards stems from this run.
    shown = false;
    EXPECT_EQ(session.run("TESTDLG"), kOkResult);
    EXPECT_FALSE(shown);
    // With the dialog already ended the loop must not wait even once, so the owner hears nothing.
    EXPECT_EQ(session.idle_count, 0);
}

TEST(DialogTemplate, HiddenItemsExistWithoutShowing) {
    glim::testing::HeadlessPlatform platform;
    DialogSession session(platform);
    session.then([&](HWND dialog) {
        HWND frame = GetDlgItem(dialog, kHiddenFrame);
        ASSERT_NE(frame, 0);
        EXPECT_FALSE(IsWindowVisible(frame));
        // A window counts as visible only if its parents are too. The visible sibling shows that
        // the dialog is on the screen and that the other frame is hidden by itself.
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, kFrame)));
        RECT r;
        GetWindowRect(frame, &r);  // still where the template puts it, for programs to measure
        EXPECT_GT(r.right - r.left, 0);
        EndDialog(dialog, 0);
    });
    session.run("TESTDLG");
}
