// The message dialog, looked at from its owner while it waits.
#include <gtest/gtest.h>

#include <string>

#include "messages/colour_check.h"
#include "messages/error_state.h"
#include "messages/message_dialog.h"
#include "shell/shell_state.h"
#include "tests/support/headless.h"

namespace {

using glim::testing::HeadlessPlatform;

// What OWNERPROC noted while the dialog was up; the tests read it after ShowMessage has returned
// and the dialog is gone.
struct Seen {
    int idle = 0;
    uint32_t iconPixels[3] = {};  // inside the sign, its apex, its lower left corner
    std::string text;
    RECT window = {};
    POINT client = {};  // the client area's origin on the screen
    HWND dialog = 0;
};
Seen gSeen;
// A window procedure takes no argument of the test's own, so OwnerRun lends it the platform here
// for as long as it lives.
HeadlessPlatform* gPlatform = nullptr;

// The owner sees the dialog through WM_ENTERIDLE, notes what it shows and presses OK.
LRESULT OWNERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_ENTERIDLE) return DefWindowProc(window, message, wParam, lParam);
    // A few idle turns first, so that the dialog has been painted and shown.
    if (++gSeen.idle != 3) return 0;
    // For a dialog box WM_ENTERIDLE carries the dialog's handle in lParam.
    gSeen.dialog = LOWORD(lParam);
    char text[300] = "";
    GetWindowText(GetDlgItem(gSeen.dialog, 66), text, sizeof text);
    gSeen.text = text;
    GetWindowRect(gSeen.dialog, &gSeen.window);
    ClientToScreen(gSeen.dialog, &gSeen.client);
    // The points count from the icon's corner, which is expected 8,8 into the client area: 20,20
    // is read at the client origin + 28,28.
    const POINT samples[3] = {{20, 20}, {15, 3}, {3, 28}};  // in the 32 x 32 icon
    for (int i = 0; i < 3; ++i)
        gSeen.iconPixels[i] =
            gPlatform->pixel(gSeen.client.x + 8 + samples[i].x, gSeen.client.y + 8 + samples[i].y);
    // Posted, not sent, so that the dialog closes from its own loop after this call has returned.
    PostMessage(gSeen.dialog, WM_COMMAND, IDOK, 0);
    return 0;
}

// A headless screen with a shown owner window that answers the dialog.
class OwnerRun {
public:
    // Resets gShell, which the tests share, then shows a black owner that covers the screen. gSeen
    // is cleared last, so that idle turns count from 0 for the dialog to come.
    explicit OwnerRun(int depth) : platform(640, 480, depth) {
        gShell = ShellState{};
        gShell.instance = RegisterModuleResources(&kModuleResources);
        gShell.screenWidth = 640;
        gShell.screenHeight = 480;
        WNDCLASS ownerClass = {};
        ownerClass.lpfnWndProc = OWNERPROC;
        ownerClass.hInstance = gShell.instance;
        ownerClass.hbrBackground = GetStockObject(BLACK_BRUSH);
        ownerClass.lpszClassName = "Owner";
        RegisterClass(&ownerClass);
        owner = CreateWindow("Owner", "", WS_POPUP, 0, 0, 640, 480, 0, 0, gShell.instance,
                             nullptr);
        ShowWindow(owner, SW_SHOWNORMAL);
        UpdateWindow(owner);
        gSeen = Seen{};
        gPlatform = &platform;
    }
    // Runs before the platform member is destroyed, so the window and its class are released while
    // the platform still exists.
    ~OwnerRun() {
        DestroyWindow(owner);
        UnregisterClass("Owner", gShell.instance);
        gPlatform = nullptr;
    }
    HeadlessPlatform platform;
    HWND owner = 0;
};

class MessageDialogTest : public ::testing::Test {
protected:
    // Must stay declared before owner_, which is initialised from it.
    OwnerRun run_{24};
    HWND owner_ = run_.owner;
};

TEST_F(MessageDialogTest, ShowsTheTextOfTheErrorState) {
    const struct {
        uint16_t state;
        const char* file;
        const char* text;
    } cases[] = {
        {kErrorPictureUnreadable, "cat.gif",
         "\n\nCan't read file cat.gif--\n\nFile Name, Location or Integrity Error."},
        {kErrorCreateFailed, "", "\n\n       Can't Create Process!"},
        {kErrorTooFewColours, "",
         "This application requires a video adapter capable of displaying at least 256 "
         "colors.  If your adapter has this ability, please switch to an appropriate video "
         "driver."},
        {kErrorNotConfigured, "",
         "\nGLF is not yet configured!\n\nPlease choose a specific image file via the SetUp "
         "dialog box."},
    };
    // Taken once the owner exists, so an excess later is what ShowMessage left behind.
    const size_t alive = run_.platform.live_handles().size();
    for (const auto& c : cases) {
        // The idle count must start at 0 again: OWNERPROC answers at exactly 3, and a dialog
        // counting on from 3 would never get its OK.
        gSeen = Seen{};
        ErrorState = c.state;
        if (c.file[0]) SetFileError(c.file);
        ShowMessage(owner_);
        ASSERT_EQ(gSeen.idle, 3);
        EXPECT_EQ(gSeen.text, c.text);
        EXPECT_FALSE(IsWindow(gSeen.dialog));
        EXPECT_EQ(run_.platform.live_handles().size(), alive);  // icon and dialog released
    }
}

TEST_F(MessageDialogTest, AnOverlongFileNameIsCutAndTheMessageFits) {
    ErrorState = kErrorPictureUnreadable;
    // With all 200 characters the text would be 18 + 200 + 43 = 261 long, so the limit of 255
    // below fails if the name is not cut. OWNERPROC's buffer of 300 has room for either.
    SetFileError(std::string(200, 'x').c_str());
    ShowMessage(owner_);
    ASSERT_EQ(gSeen.idle, 3);
    EXPECT_NE(gSeen.text.find(std::string(49, 'x') + "--"), std::string::npos);
    EXPECT_LE(gSeen.text.size(), 255u);
}

TEST_F(MessageDialogTest, SitsAtTwoFifthsOfTheFreeSpaceWithTheIconAtEightEight) {
    ErrorState = kErrorNotConfigured;
    ShowMessage(owner_);
    ASSERT_EQ(gSeen.idle, 3);
    int width = gSeen.window.right - gSeen.window.left;
    int height = gSeen.window.bottom - gSeen.window.top;
    // The product is truncated, not rounded: a dialog 301 wide leaves 339 free, and 135.6 becomes
    // 135.
    EXPECT_EQ(gSeen.window.left, static_cast<int>((640 - width) * 0.4f));
    EXPECT_EQ(gSeen.window.top, static_cast<int>((480 - height) * 0.4f));
    EXPECT_TRUE(run_.platform.problems().empty());
    EXPECT_EQ(gSeen.iconPixels[0], 0xFFCC00u);  // the sign's yellow
    EXPECT_EQ(gSeen.iconPixels[1], 0u);         // its black edge, apex up
    EXPECT_EQ(gSeen.iconPixels[2], 0u);
}

TEST(ColorDepth, RefusesFewerThanEightBitsAndNotesAPaletteDisplay) {
    const struct {
        int depth;
        int16_t passes, paletteDisplay;
    } cases[] = {{4, 0, 0}, {8, 1, 1}, {16, 1, 0}, {24, 1, 0}};
    for (const auto& c : cases) {
        OwnerRun run(c.depth);
        // OwnerRun does not reset ErrorState, so an earlier value would otherwise remain.
        ErrorState = kErrorNone;
        EXPECT_EQ(CheckColorDepth(run.owner) != 0, c.passes != 0) << c.depth;
        EXPECT_EQ(gShell.paletteDisplay, c.paletteDisplay) << c.depth;
        EXPECT_EQ(ErrorState, c.passes ? kErrorNone : kErrorTooFewColours) << c.depth;
        EXPECT_EQ(gSeen.idle, c.passes ? 0 : 3) << c.depth;  // the message came up only at 4
        // With position 0, rfind can match only at the start, which makes this a prefix test.
        if (!c.passes) { EXPECT_EQ(gSeen.text.rfind("This application requires", 0), 0u); }
    }
}

}  // namespace
