// The unlock prompt and the wrong-password notice: where they stand, what they answer, and
// how they close by themselves.
#include <gtest/gtest.h>

#include <string>

#include "messages/error_state.h"
#include "password/password_prompt.h"
#include "password/password_storage.h"
#include "resources/resource_ids.h"
#include "tests/password/dialog_script.h"

namespace {

using glim::testing::HeadlessPlatform;
using password_test::DialogScript;

// The two icons differ in their yellow, so one pixel tells which of them was drawn.
const uint32_t kExclamationYellow = 0xFFFF00;
const uint32_t kMessageIconYellow = 0xFFCC00;

// Filled in by a step while the dialog is open, since its window is gone once the call that shows
// it returns.
struct Placement {
    RECT frame = {};
    POINT client = {};
    uint32_t iconPixel = 0;
    int focus = 0;
};

// Where the dialog stands and the colour at `iconPoint` of its client area.
Placement LookAt(HeadlessPlatform& platform, HWND dialog, POINT iconPoint) {
    Placement seen;
    GetWindowRect(dialog, &seen.frame);
    // The client point starts as (0, 0), so this gives the screen position of the client area's
    // corner.
    ClientToScreen(dialog, &seen.client);
    seen.iconPixel = platform.pixel(seen.client.x + iconPoint.x, seen.client.y + iconPoint.y);
    seen.focus = GetDlgCtrlID(GetFocus());
    return seen;
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

TEST(UnlockPrompt, TheFieldTakesTwentyCharacters) {
    HeadlessPlatform platform;
    DialogScript script(platform);
    std::string held;
    script.then([&](HWND) { platform.type(std::string(25, 'x')); });
    script.then([&](HWND dialog) {
        // Read before the cancel, while the field still exists.
        held = script.ItemText(kUnlockPasswordField);
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(ShowPasswordPrompt(script.owner()), 0);
    EXPECT_EQ(held, std::string(20, 'x'));
}

TEST(UnlockPrompt, StandsCentredAtSixTenthsWithTheExclamationIconAndTheFocusInTheField) {
    // Two screen sizes show that the position is worked out from the screen and is not fixed.
    for (POINT screen : {POINT{640, 480}, POINT{1024, 768}}) {
        HeadlessPlatform platform(screen.x, screen.y, 24);
        DialogScript script(platform);
        Placement seen;
        script.then([](HWND) {});  // painted by the second idle turn
        script.then([&](HWND dialog) {
            seen = LookAt(platform, dialog, POINT{5 + 10, 5 + 25});
            PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(ShowPasswordPrompt(script.owner()), 0);
        EXPECT_EQ(seen.frame.left, (screen.x - Width(seen.frame)) / 2);
        // A frame 130 high on 480 lines leaves 350, and 0.6 of that puts its top at 210. The cast
        // drops any fraction.
        EXPECT_EQ(seen.frame.top, static_cast<int>((screen.y - Height(seen.frame)) * 0.6f));
        EXPECT_EQ(seen.iconPixel, kExclamationYellow);
        EXPECT_EQ(seen.focus, kUnlockPasswordField);
    }
}

// The answers are 1 for a match, 2 for a wrong password and 0 for a cancelled prompt. With nothing
// stored the empty entry matches and "a" does not. Escape gives 0 even when the right password
// stands in the field.
TEST(UnlockPrompt, AnswersByTheStoredPassword) {
    const std::string twenty = "abcdefghijklmnopqrst";
    const struct {
        const char* stored;  // nullptr: no "Pwrd"
        std::string typed;
        int key;
        int16_t answer;
    } cases[] = {
        {nullptr, "", VK_RETURN, 1},
        {nullptr, "a", VK_RETURN, 2},
        {"MiXed 1", "MIXED 1", VK_RETURN, 1},
        {"MiXed 1", "mixed 1", VK_RETURN, 1},
        {"MiXed 1", "mixed", VK_RETURN, 2},
        {"MiXed 1", "mixed 1", VK_ESCAPE, 0},
        // Change Password keeps the first 19 of 20 typed; so does the prompt.
        {"abcdefghijklmnopqrs", twenty, VK_RETURN, 1},
        {"abcdefghijklmnopqrs", twenty.substr(0, 18), VK_RETURN, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        HeadlessPlatform platform;
        DialogScript script(platform);
        if (c.stored) {
            ASSERT_EQ(WriteStoredPassword(c.stored), 1);
        }
        script.then([&](HWND) { platform.type(c.typed); });
        script.then([&](HWND) { platform.key(c.key); });
        EXPECT_EQ(ShowPasswordPrompt(script.owner()), c.answer);
    }
}

// The prompt waits 6 seconds from the last change of its field, deleting included.
TEST(UnlockPrompt, ClosesWithNothingSixSecondsAfterTheLastChange) {
    const struct {
        const char* what;
        std::vector<std::pair<uint32_t, int>> changes;  // at ms after opening: a key
    } cases[] = {
        {"untouched", {}},
        {"a letter at 3 s", {{3000, 'A'}}},
        {"a letter at 3 s, deleted at 8 s", {{3000, 'A'}, {8000, VK_BACK}}},
        {"a letter at 5.9 s, again at 11.8 s", {{5900, 'A'}, {11800, 'B'}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessPlatform platform;
        DialogScript script(platform);
        uint32_t opened = platform.now();
        // Starts at the opening, so the untouched prompt is timed from there.
        uint32_t lastChange = opened;
        size_t next = 0;
        // One look per idle turn: the next change is typed when its time has come.
        std::function<void(HWND)> watch = [&](HWND dialog) {
            // The watch queues itself again each turn, so DialogScript's own count of turns
            // without a step never builds up. This limit of 30 virtual seconds ends a prompt that
            // stays open.
            if (platform.now() - opened > 30000) {
                ADD_FAILURE() << "the prompt did not close by itself";
                PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            // At most one change is typed per turn, and the time is noted when the key is sent,
            // which may be a little after the time in the table.
            if (next < c.changes.size() && platform.now() - opened >= c.changes[next].first) {
                platform.key(c.changes[next].second);
                lastChange = platform.now();
                ++next;
            }
            // Queues a copy that still refers to the locals of this loop pass; they live until the
            // prompt has returned.
            script.then(watch);
        };
        script.then(watch);
        EXPECT_EQ(ShowPasswordPrompt(script.owner()), 0);
        // The prompt did not close before all the changes were typed.
        EXPECT_EQ(next, c.changes.size());
        uint32_t waited = platform.now() - lastChange;
        // For the letter deleted at 8 s the prompt must close at about 14 s; counted from the
        // letter itself it would have closed at 9 s.
        EXPECT_GE(waited, 6000u);
        EXPECT_LT(waited, 6100u);
    }
}

// The notice's own procedure sees OK when its time runs out.
WNDPROC gNoticeProcedure = nullptr;
// A global, since a plain window procedure cannot capture a test's locals.
int gOkCommands = 0;

// Stands in front of the notice's own procedure and passes each message on to it. It counts an
// IDOK command only when the low word of lParam is the OK button's window, so a bare IDOK without
// the button is not counted.
LRESULT COUNTOKPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && wParam == IDOK &&
        static_cast<HWND>(LOWORD(lParam)) == GetDlgItem(window, IDOK))
        ++gOkCommands;
    return CallWindowProc(gNoticeProcedure, window, message, wParam, lParam);
}

TEST(WrongPasswordNotice, StandsAtTwoFifthsAndClosesThroughItsOkAfterSixSeconds) {
    HeadlessPlatform platform;
    DialogScript script(platform);
    Placement seen;
    std::string text;
    uint32_t opened = 0;
    gOkCommands = 0;
    script.then([&](HWND dialog) {
        opened = platform.now();
        // SetWindowLong returns the procedure it replaces, which COUNTOKPROC needs for passing
        // messages on.
        gNoticeProcedure = LongProcedure(
            SetWindowLong(dialog, GWL_WNDPROC, ProcedureLong(COUNTOKPROC)));
    });
    // A second idle turn, so that the notice has been painted before its pixel is read.
    script.then([&](HWND dialog) {
        seen = LookAt(platform, dialog, POINT{8 + 20, 8 + 20});
        text = script.ItemText(kMessageTextControl);
    });
    ShowWrongPasswordNotice(script.owner());
    // A frame 340 wide leaves 300 of 640, and 0.4 of that puts its left edge at 120.
    EXPECT_EQ(seen.frame.left, static_cast<int>((640 - Width(seen.frame)) * 0.4f));
    EXPECT_EQ(seen.frame.top, static_cast<int>((480 - Height(seen.frame)) * 0.4f));
    EXPECT_EQ(seen.iconPixel, kMessageIconYellow);
    EXPECT_EQ(text, "Incorrect password;\n\nCheck your screen saver password and try again.");
    // Exactly one command from the button: the timeout goes through OK and does so once.
    EXPECT_EQ(gOkCommands, 1);
    // The clock was read in the first idle turn, a little after the notice opened, so slightly
    // less than 6 seconds may have been measured.
    EXPECT_GE(platform.now() - opened, 5950u);
    EXPECT_LT(platform.now() - opened, 6100u);
}

TEST(WrongPasswordNotice, EnterOrEscapeCloseItAtOnce) {
    for (int key : {VK_RETURN, VK_ESCAPE}) {
        HeadlessPlatform platform;
        DialogScript script(platform);
        script.then([&](HWND) { platform.key(key); });
        uint32_t opened = platform.now();
        ShowWrongPasswordNotice(script.owner());
        // Far below the 6 seconds, so it was the key that closed the notice.
        EXPECT_LT(platform.now() - opened, 1000u) << key;
    }
}

}  // namespace
