// The saver window on a headless screen: what ends the show and what does not, and what
// its destruction leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/presentation.h"
#include "engine/show_state.h"
#include "engine/show_step.h"
#include "messages/error_state.h"
#include "password/password_storage.h"
#include "pictures/picture.h"
#include "platform/kernel/paths.h"
#include "resources/resource_ids.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "tests/support/headless.h"

namespace {

using glim::testing::HeadlessPlatform;

const uint32_t kBackgroundPixel = 0x033AFF;  // red 3, green 58, blue 255
const int kWidth = 320, kHeight = 200;

// A shown saver window as program entry makes it, with the cursor resting at 100,100.
class SaverRun {
public:
    explicit SaverRun(const char* vals) : platform(kWidth, kHeight, 24) {
        WritePrivateProfileString("Glimmerframes", "Vals", vals, "CONTROL.INI");
        gShell = ShellState{};
        gShell.instance = RegisterModuleResources(&kModuleResources);
        ReadBackgroundColour();
        gShell.backgroundBrush = CreateSolidBrush(BackgroundColour());
        WNDCLASS windowClass = {};
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = MAINWNDPROC;
        windowClass.hInstance = gShell.instance;
        windowClass.hbrBackground = gShell.backgroundBrush;
        windowClass.lpszClassName = "Glimmerframes";
        registered = RegisterClass(&windowClass);
        gShell.screenWidth = GetSystemMetrics(SM_CXSCREEN);
        gShell.screenHeight = GetSystemMetrics(SM_CYSCREEN);
        // The pointer rests before the window exists, as when the saver starts: a move over
        // the desktop would set the desktop's arrow.
        platform.move(100, 100);
        platform.dispatch_pending();
        window = CreateWindow("Glimmerframes", "Glimmerframes", WS_POPUP, 0, 0,
                              gShell.screenWidth, gShell.screenHeight, 0, 0, gShell.instance,
                              nullptr);
        GetCursorPos(&gShell.referencePoint);
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        platform.run_frames(1);
    }
    ~SaverRun() {
        if (IsWindow(window)) DestroyWindow(window);
        UnregisterClass("Glimmerframes", gShell.instance);
    }
    bool Ended() {
        platform.run_frames(2);
        return platform.quit_seen();
    }
    bool WholeScreenIsBackground() const {
        return platform.area_is(RECT{0, 0, kWidth, kHeight}, kBackgroundPixel);
    }

    HeadlessPlatform platform;
    BOOL registered = FALSE;
    HWND window = 0;
};

TEST(SaverWindow, ShowsTheBackgroundAndHidesTheCursor) {
    SaverRun run("[7,3,4,0]");
    ASSERT_TRUE(run.registered);
    ASSERT_NE(run.window, 0);
    EXPECT_EQ(gSettings.mode, 7);
    EXPECT_TRUE(run.WholeScreenIsBackground());
    EXPECT_EQ(GetActiveWindow(), run.window);
    EXPECT_EQ(SetCursor(0), 0);  // WM_CREATE hid it
    EXPECT_FALSE(run.Ended());
}

TEST(SaverWindow, SmallMovesFromTheReferencePointDoNothing) {
    const struct {
        std::vector<POINT> moves;
        size_t endsAt;  // 1-based index of the move that ends the show; 0 for none
    } cases[] = {
        {{{102, 102}}, 0},
        {{{98, 98}, {102, 98}, {98, 102}}, 0},
        {{{103, 100}}, 1},
        {{{100, 103}}, 1},
        {{{97, 100}}, 1},
        {{{100, 97}}, 1},
        {{{103, 103}}, 1},
        {{{101, 100}, {102, 100}, {103, 100}}, 3},  // the reference does not follow the mouse
    };
    for (const auto& c : cases) {
        SaverRun run("[7,3,4,0]");
        for (size_t i = 0; i < c.moves.size(); ++i) {
            run.platform.move(c.moves[i].x, c.moves[i].y);
            ASSERT_EQ(run.Ended(), i + 1 == c.endsAt)
                << "move " << i + 1 << " to " << c.moves[i].x << "," << c.moves[i].y;
        }
    }
}

// What each kind of input does to an unprotected show and to a protected one, which does
// not end without the password.
TEST(SaverWindow, ActivityEndsOnlyAnUnprotectedShow) {
    const struct {
        const char* what;
        std::function<void(HeadlessPlatform&)> input;
        bool endsUnprotected;
    } cases[] = {
        {"key", [](HeadlessPlatform& p) { p.key('A'); }, true},
        {"alt key", [](HeadlessPlatform& p) { p.key(VK_MENU); }, true},
        {"left button", [](HeadlessPlatform& p) { p.click(100, 100); }, true},
        {"right button",
         [](HeadlessPlatform& p) { p.click(100, 100, glim::display::MouseButton::Right); }, true},
        {"middle button",
         [](HeadlessPlatform& p) { p.click(100, 100, glim::display::MouseButton::Middle); },
         true},
        {"close request from the desktop",
         [](HeadlessPlatform& p) {
             p.send(glim::display::InputEvent{glim::display::InputEvent::Type::CloseRequest});
         },
         true},
        {"close message from another program",
         [](HeadlessPlatform&) { PostMessage(GetActiveWindow(), WM_CLOSE, 0, 0); }, true},
        {"monitor power first", [](HeadlessPlatform& p) { p.syscommand(SC_MONITORPOWER); },
         false},
        {"screen saver, then monitor power",
         [](HeadlessPlatform& p) {
             p.syscommand(SC_SCREENSAVE);
             p.syscommand(SC_MONITORPOWER + 2);  // the low four bits do not count
         },
         true},
        {"screen saver again", [](HeadlessPlatform& p) { p.syscommand(SC_SCREENSAVE); }, false},
        {"minimize", [](HeadlessPlatform& p) { p.syscommand(SC_MINIMIZE); }, false},
    };
    for (const auto& c : cases) {
        for (bool isProtected : {false, true}) {
            SaverRun run(isProtected ? "[7,3,4,1]" : "[7,3,4,0]");
            c.input(run.platform);
            bool ended = run.Ended();
            EXPECT_EQ(ended, c.endsUnprotected && !isProtected)
                << c.what << (isProtected ? ", protected" : "");
            if (ended) continue;
            EXPECT_TRUE(IsWindowVisible(run.window)) << c.what;
            EXPECT_TRUE(run.WholeScreenIsBackground()) << c.what;
        }
    }
}

TEST(SaverWindow, EndingTheShowClearsTheScreenBeforeTheWindowCloses) {
    SaverRun run("[7,3,4,0]");
    HDC dc = GetDC(run.window);
    PatBlt(dc, 0, 0, kWidth, kHeight, BLACKNESS);  // as a picture would cover it
    ReleaseDC(run.window, dc);
    ASSERT_EQ(run.platform.pixel(10, 10), 0u);
    SendMessage(run.window, WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(run.WholeScreenIsBackground());
    EXPECT_TRUE(IsWindow(run.window));  // WM_CLOSE is only posted
    EXPECT_TRUE(run.Ended());
    EXPECT_EQ(run.platform.quit_code(), 0);
}

TEST(SaverWindow, AProtectedShowMeasuresFromWhereTheCursorWasAfterThePrompt) {
    SaverRun run("[7,3,4,1]");
    run.platform.move(110, 100);  // activity: the prompt refuses, the reference moves here
    ASSERT_FALSE(run.Ended());
    EXPECT_EQ(gShell.referencePoint.x, 110);
    EXPECT_EQ(gShell.referencePoint.y, 100);
    EXPECT_EQ(SetCursor(0), 0);
    run.platform.move(112, 102);
    EXPECT_FALSE(run.Ended());
    EXPECT_EQ(gShell.referencePoint.x, 110);
}

TEST(SaverWindow, TimerOneHundredSetsTheFlag) {
    SaverRun run("[6,1,4,0]");
    SetTimer(run.window, 7, 10, nullptr);
    run.platform.advance(20);
    run.platform.run_frames(2);
    EXPECT_EQ(gShell.timerFired, 0);
    SetTimer(run.window, 100, 10, nullptr);
    run.platform.advance(20);
    run.platform.run_frames(2);
    EXPECT_EQ(gShell.timerFired, 1);
    KillTimer(run.window, 7);
}

TEST(SaverWindow, DestroyingTheWindowReleasesWhatTheShowHolds) {
    SaverRun run("[7,3,4,0]");
    HDC screen = GetDC(run.window);
    gPresentation.palette = 0;
    gPresentation.screenBitmaps[0] = CreateCompatibleBitmap(screen, 8, 8);
    gPresentation.screenBitmaps[1] = CreateCompatibleBitmap(screen, 4, 4);
    ReleaseDC(run.window, screen);
    gPicture.block = GlobalAlloc(GMEM_MOVEABLE, 64);
    gPicture.header = static_cast<uint8_t*>(GlobalLock(gPicture.block));
    SetTimer(run.window, 100, 1000, nullptr);

    DestroyWindow(run.window);
    run.platform.run_frames(1);
    EXPECT_TRUE(run.platform.quit_seen());
    EXPECT_EQ(run.platform.quit_code(), 0);
    EXPECT_EQ(gShell.backgroundBrush, 0);
    EXPECT_EQ(gPresentation.screenBitmaps[0], 0);
    EXPECT_EQ(gPicture.block, 0);
    UnregisterClass("Glimmerframes", gShell.instance);
    std::string left;
    for (const auto& object : run.platform.live_handles()) left += object.label + " ";
    EXPECT_EQ(left, "");
    EXPECT_TRUE(run.platform.problems().empty());
}

// A dialog owned by the saver window counts the moves the window posts to it at 5,5 of its
// frame, one after each step of the show, and ends after three of them or after its timer.
int gMovesSeen = 0;

BOOL IDLEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    RECT frame;
    switch (message) {
    case WM_INITDIALOG:
        SetTimer(dialog, 1, 500, nullptr);
        return TRUE;
    case WM_MOUSEMOVE:
        GetWindowRect(dialog, &frame);
        if (LOWORD(lParam) == frame.left + 5 && HIWORD(lParam) == frame.top + 5) ++gMovesSeen;
        if (gMovesSeen == 3) EndDialog(dialog, 0);
        return TRUE;
    case WM_TIMER:
        KillTimer(dialog, 1);
        EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

TEST(SaverWindow, TheShowGoesOnBehindADialogExceptInModesSixAndSeven) {
    const struct {
        const char* vals;
        int16_t setupMode;
        uint16_t error;
        bool steps;
    } cases[] = {
        {"[3,1,1,0]", 0, kErrorNone, true},
        {"[1,5,1,0]", 0, kErrorNone, true},
        {"[6,1,1,0]", 0, kErrorNone, false},
        {"[7,1,1,0]", 0, kErrorNone, false},
        {"[3,1,1,0]", 1, kErrorNone, false},           // not in setup
        {"[3,1,1,0]", 0, kErrorCreateFailed, false},   // nor once an error waits
    };
    for (const auto& c : cases) {
        SaverRun run(c.vals);
        std::filesystem::copy_file(glim::testing::build_path("samples/pictures/sunset4.bmp"),
                                   glim::kernel::windows_directory_host() + "/STILL.BMP");
        WritePrivateProfileString("Glimmerframes", "Bmp", "C:\\WINDOWS\\STILL.BMP", "CONTROL.INI");
        gShell.setupMode = c.setupMode;
        ErrorState = c.error;
        gMovesSeen = 0;
        gShow = ShowState{};
        DialogBox(gShell.instance, MAKEINTRESOURCE(kDialogMessage), run.window, IDLEDLGPROC);
        EXPECT_EQ(gMovesSeen, c.steps ? 3 : 0) << c.vals << " setup " << c.setupMode;
        EXPECT_EQ(gShow.started != 0, c.steps) << c.vals;  // the mode took its first step
        EXPECT_TRUE(run.platform.problems().empty()) << c.vals;
        ErrorState = kErrorNone;
    }
}

// While the prompt of a protected show waits, a watcher window's timer notes the cursor and
// then answers the prompt with Escape.
struct PromptWatch {
    HWND saver = 0;
    HCURSOR cursor = 0;
    bool seen = false;
    HeadlessPlatform* platform = nullptr;
};
PromptWatch gWatch;

LRESULT WATCHPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER) return DefWindowProc(window, message, wParam, lParam);
    if (!gWatch.seen && GetActiveWindow() != gWatch.saver) {
        gWatch.seen = true;
        gWatch.cursor = GetCursor();
        gWatch.platform->key(VK_ESCAPE);
    }
    return 0;
}

// A hidden window whose timer runs `procedure` every 50 ms, also while dialogs are open.
HWND StartWatch(WNDPROC procedure) {
    WNDCLASS watchClass = {};
    watchClass.lpfnWndProc = procedure;
    watchClass.lpszClassName = "Watch";
    RegisterClass(&watchClass);
    HWND watch = CreateWindow("Watch", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    SetTimer(watch, 1, 50, nullptr);
    return watch;
}

void StopWatch(HWND watch) {
    KillTimer(watch, 1);
    DestroyWindow(watch);
    UnregisterClass("Watch", 0);
}

TEST(SaverWindow, ThePointerShowsOverThePromptAndHidesOverTheShowAgain) {
    SaverRun run("[7,3,4,1]");
    HWND watch = StartWatch(WATCHPROC);
    gWatch = PromptWatch{run.window, 0, false, &run.platform};
    ASSERT_EQ(GetCursor(), 0);

    run.platform.key('A');  // the prompt, with the pointer over the show behind it
    EXPECT_FALSE(run.Ended());
    ASSERT_TRUE(gWatch.seen);
    EXPECT_EQ(gWatch.cursor, LoadCursor(0, IDC_ARROW));
    EXPECT_EQ(GetCursor(), 0);
    run.platform.move(101, 101);  // a small move over the show asks the window again
    EXPECT_FALSE(run.Ended());
    EXPECT_EQ(GetCursor(), 0);
    StopWatch(watch);
}

// Presses OK in whatever dialog stands over the saver, after typing the right password
// where the dialog asks for one.
const char kPassword[] = "sesame";

LRESULT ANSWERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER) return DefWindowProc(window, message, wParam, lParam);
    HWND dialog = GetActiveWindow();
    if (!dialog || dialog == gShell.window) return 0;
    if (GetDlgItem(dialog, kUnlockPasswordField)) SetDlgItemText(dialog, kUnlockPasswordField, kPassword);
    PostMessage(dialog, WM_COMMAND, IDOK, 0);
    return 0;
}

// A slide show asked to close while it names a picture it cannot read: unprotected, it ends
// there; protected, no prompt opens over the message (one would be answered with the right
// password), and the show goes on once the message is answered.
TEST(SaverWindow, AShowAskedToCloseOverItsMessageEndsOnlyWhenUnprotected) {
    for (bool isProtected : {true, false}) {
        SCOPED_TRACE(isProtected);
        SaverRun run(isProtected ? "[6,1,1,1]" : "[6,1,1,0]");
        gShell.window = run.window;
        const std::string pictures = glim::kernel::windows_directory_host();
        std::filesystem::copy_file(glim::testing::build_path("samples/pictures/sunset4.bmp"),
                                   pictures + "/A.BMP");
        std::filesystem::copy_file(pictures + "/A.BMP", pictures + "/B.BMP");
        std::filesystem::resize_file(pictures + "/B.BMP", 300);
        WritePrivateProfileString("Glimmerframes", "Bmp", "C:\\WINDOWS\\A.BMP", "CONTROL.INI");
        ASSERT_EQ(WriteStoredPassword(kPassword), 1);
        ResetShowState();
        ErrorState = kErrorNone;
        ShowStep(run.window);  // A stands on the screen
        ASSERT_EQ(gShow.started, 1);

        HWND watch = StartWatch(ANSWERPROC);
        PostMessage(run.window, WM_CLOSE, 0, 0);  // waits behind the message B brings
        ShowStep(run.window);
        EXPECT_EQ(IsWindow(run.window), isProtected);
        EXPECT_EQ(run.Ended(), !isProtected);
        EXPECT_TRUE(run.platform.problems().empty());
        StopWatch(watch);
    }
}

}  // namespace
