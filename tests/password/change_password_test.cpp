// The Change Password dialog driven by keys: which lines it opens, what it refuses and how,
// and what it stores.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "password/change_password.h"
#include "password/password_storage.h"
#include "platform/kernel/paths.h"
#include "resources/resource_ids.h"
#include "shell/settings.h"
#include "tests/password/dialog_script.h"
#include "user/dialogs/help_record.h"

namespace {

using glim::testing::HeadlessPlatform;
using password_test::DialogScript;

// The messages are compared whole, so their line breaks count too.
const char kOldNotCorrect[] =
    "The value for Old Password is not correct.\n\nCheck your screen-saver password, and "
    "then\ntry again.";
const char kNewDoNotMatch[] =
    "The values for New Password and Retype New\nPassword do not match.\n\nTry again.";
const char kNewIsEmpty[] = "No valid Password was entered.\nTry again.";
const uint32_t kStopRed = 0xFF0000;

// The value in the form it is stored, for comparing before with after; whether a given password
// fits is asked of MatchesStoredPassword.
std::string StoredValue() {
    char value[256] = "";
    ReadStoredPassword(value, sizeof value);
    return value;
}

// Steps are queued first and run later, inside the modal loop that Run enters. A test therefore
// writes down its whole script, checks included, before it calls Run.
class ChangePasswordTest : public ::testing::Test {
protected:
    // Declared before script_, which keeps a reference to it and still uses it in its destructor.
    HeadlessPlatform platform_;
    DialogScript script_{platform_};

    // Fills the three fields as typed, each after a click of the keyboard's way there.
    void TypeInto(int id, const std::string& text) {
        // Copies id and text, because the step runs after this method has returned.
        script_.then([=, this](HWND dialog) {
            SetFocus(GetDlgItem(dialog, id));
            platform_.type(text);
        });
    }
    // The key is a step of its own, so it is pressed in a later idle turn than the typing queued
    // before it.
    void Press(int key) {
        script_.then([=, this](HWND) { platform_.key(key); });
    }
    // Whatever `look` captures by reference must live until Run returns.
    void Look(std::function<void()> look) {
        script_.then([=](HWND) { look(); });
    }
    // Returns when the dialog has closed: 1 after a password was stored, 2 after Escape.
    int Run() { return ShowChangePassword(script_.owner()); }

    // Which lines are open, and where the focus is.
    void ExpectLines(bool oldOpen, bool newOpen, int focus) {
        // Each label must be enabled or disabled together with its field.
        for (int id : {kOldPasswordLabel, kOldPasswordField})
            EXPECT_EQ(script_.ItemEnabled(id), oldOpen) << id;
        for (int id : {kNewPasswordLabel, kRetypePasswordLabel, kNewPasswordField,
                       kRetypePasswordField})
            EXPECT_EQ(script_.ItemEnabled(id), newOpen) << id;
        EXPECT_EQ(script_.FocusId(), focus);
    }
};

TEST_F(ChangePasswordTest, WithNothingStoredOnlyTheNewLinesAreOpenAndTheFirstPasswordIsStored) {
    Look([&] { ExpectLines(false, true, kNewPasswordField); });
    script_.then([&](HWND) { platform_.type("Secret"); });
    Press(VK_TAB);
    script_.then([&](HWND) { platform_.type("SECRET"); });  // a to z in either case agree
    Press(VK_RETURN);
    EXPECT_EQ(Run(), 1);
    // The look, two typings, Tab and Return: the dialog stayed open until the last of them.
    EXPECT_EQ(script_.steps_taken, 5);
    EXPECT_TRUE(script_.boxes.empty());
    EXPECT_EQ(MatchesStoredPassword("secret"), 1);
}

TEST_F(ChangePasswordTest, WithAPasswordStoredTheOldOneOpensTheNewLinesForGood) {
    ASSERT_EQ(WriteStoredPassword("Old1"), 1);
    Look([&] { ExpectLines(true, false, kOldPasswordField); });
    // One wrong letter, deleted again, is enough to open the new lines; the old password is not
    // checked for that.
    script_.then([&](HWND) { platform_.type("x"); });
    Press(VK_BACK);
    Look([&] {
        EXPECT_EQ(script_.ItemText(kOldPasswordField), "");
        ExpectLines(true, true, kOldPasswordField);  // emptied again, still open
    });
    script_.then([&](HWND) { platform_.type("oLD1"); });  // in other letter case
    Press(VK_TAB);
    script_.then([&](HWND) { platform_.type("old1"); });  // differs only in case from the old
    Press(VK_TAB);
    script_.then([&](HWND) { platform_.type("OLD1"); });
    Press(VK_RETURN);
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(script_.boxes.empty());
    EXPECT_EQ(MatchesStoredPassword("OlD1"), 1);
}

// Each refusal: its message box, which fields it empties, where the focus goes; the stored
// password stays as it was.
TEST_F(ChangePasswordTest, RefusalsSayWhyEmptyTheirFieldsAndStoreNothing) {
    ASSERT_EQ(WriteStoredPassword("Old1"), 1);
    // Taken before the dialog opens, so that each look can tell that the stored value has not
    // changed.
    const std::string stored = StoredValue();
    // What is typed in the three fields, then the message, what the fields hold afterwards and the
    // field with the focus. A wrong old password empties all three, while a right one stays and
    // only the new pair is emptied. Two empty new fields have a message of their own; "new"
    // against an empty retyping counts as a mismatch.
    const struct {
        const char *old, *entered, *retyped;
        const char* message;
        const char *oldAfter, *enteredAfter, *retypedAfter;
        int focus;
    } cases[] = {
        {"Old2", "new", "new", kOldNotCorrect, "", "", "", kOldPasswordField},
        {"Old1", "new", "NEX", kNewDoNotMatch, "Old1", "", "", kNewPasswordField},
        {"Old1", "", "", kNewIsEmpty, "Old1", "", "", kNewPasswordField},
        {"Old1", "new", "", kNewDoNotMatch, "Old1", "", "", kNewPasswordField},
    };
    // All four cases run in one dialog, five steps each, since a refusal leaves it open.
    for (const auto& c : cases) {
        // The old password goes first, because the new fields are closed until something is typed
        // here.
        TypeInto(kOldPasswordField, c.old);
        TypeInto(kNewPasswordField, c.entered);
        TypeInto(kRetypePasswordField, c.retyped);
        Press(VK_RETURN);
        // Copies the case, since the loop is over by the time the step runs. DialogScript has
        // answered the message box by then, and its last record tells what it said.
        Look([&, c] {
            SCOPED_TRACE(c.message);
            ASSERT_FALSE(script_.boxes.empty());
            EXPECT_EQ(script_.boxes.back().caption, "Change Password");
            EXPECT_EQ(script_.boxes.back().text, c.message);
            EXPECT_EQ(script_.boxes.back().iconPixel, kStopRed);
            EXPECT_EQ(script_.ItemText(kOldPasswordField), c.oldAfter);
            EXPECT_EQ(script_.ItemText(kNewPasswordField), c.enteredAfter);
            EXPECT_EQ(script_.ItemText(kRetypePasswordField), c.retypedAfter);
            EXPECT_EQ(script_.FocusId(), c.focus);
            EXPECT_EQ(StoredValue(), stored);
            // Empties the fields for the next case; a remaining "Old1" would mix with what is
            // typed next.
            for (int id : {kOldPasswordField, kNewPasswordField, kRetypePasswordField})
                SetDlgItemText(script_.dialog(), id, "");
        });
    }
    Press(VK_ESCAPE);
    EXPECT_EQ(Run(), 2);
    // One box for each refusal, and none for the Escape.
    EXPECT_EQ(script_.boxes.size(), 4u);
    EXPECT_EQ(StoredValue(), stored);
}

// Two limits meet here: the field holds 20 characters, and 19 of them are stored. The "u" is the
// twenty-first and never gets into the field; the "t" gets in but is not stored.
TEST_F(ChangePasswordTest, TwentyTypedCharactersStoreTheirFirstNineteen) {
    const std::string twenty = "abcdefghijklmnopqrst";
    TypeInto(kNewPasswordField, twenty + "u");  // the field takes 20
    TypeInto(kRetypePasswordField, twenty);
    Look([&] { EXPECT_EQ(script_.ItemText(kNewPasswordField), twenty); });
    Press(VK_RETURN);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(MatchesStoredPassword(twenty.substr(0, 19).c_str()), 1);
    // The match does not cut its argument to 19, so all twenty characters no longer fit what was
    // stored.
    EXPECT_EQ(MatchesStoredPassword(twenty.c_str()), 0);
}

TEST_F(ChangePasswordTest, HelpOpensContextThree) {
    // The record of help calls is shared by the process, so earlier calls must not be counted
    // here.
    glim::user::dialogs::clear_help_calls();
    script_.then([&](HWND dialog) {
        // The message that a click on the button would send: the button's id, with its window in
        // the low word and the notification in the high word.
        SendMessage(dialog, WM_COMMAND, kChangePasswordHelp,
                    MAKELPARAM(GetDlgItem(dialog, kChangePasswordHelp), BN_CLICKED));
    });
    Press(VK_ESCAPE);
    EXPECT_EQ(Run(), 2);
    const auto& calls = glim::user::dialogs::help_calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].file, "glimhelp.hlp");
    EXPECT_EQ(calls[0].command, static_cast<UINT>(HELP_CONTEXT));
    EXPECT_EQ(calls[0].data, 3u);
    // The dialog is closed by now, but the script still holds its handle value to compare.
    EXPECT_EQ(calls[0].window, script_.dialog());
}

TEST_F(ChangePasswordTest, APasswordThatCannotBeWrittenIsNotReportedAsStored) {
    // A directory where CONTROL.INI should be: nothing can be written there.
    std::filesystem::create_directories(glim::kernel::windows_directory_host() + "/CONTROL.INI");
    TypeInto(kNewPasswordField, "new");
    TypeInto(kRetypePasswordField, "new");
    Press(VK_RETURN);
    Look([&] {
        ASSERT_EQ(script_.boxes.size(), 1u);
        EXPECT_EQ(script_.boxes[0].text, "The new password could not be stored.");
        EXPECT_TRUE(IsWindow(script_.dialog()));
    });
    // The failed write leaves the dialog open, so the script has to close it, and the answer is 2
    // instead of 1.
    Press(VK_ESCAPE);
    EXPECT_EQ(Run(), 2);
}

}  // namespace
