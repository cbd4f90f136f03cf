/*
 * Runs a show inside the test's own process and takes it apart again. Start sets up the headless
 * platform, puts the engine's globals into a known state and opens a full-screen window; Stop
 * releases all of that and fails the test if a handle stays alive or the platform noted a misuse.
 * In between, Steps empties the message queue before each ShowStep, and what the recording window
 * procedure sees is collected in gLog. A test may call Stop and Start again to get a fresh show
 * for each of its cases.
 */
#include "tests/engine/show_fixture.h"

#include <cstdio>

namespace engine_test {

namespace {
const char kClass[] = "EngineTest";
}

LRESULT TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ENTERIDLE: {
        // A message dialog waits: note its text and press its OK button.
        HWND dialog = LOWORD(lParam);
        char text[300] = "";
        GetDlgItemText(dialog, 66, text, sizeof text);
        gLog.messageTexts.push_back(text);
        // Posted, not sent, so that the dialog's own message loop picks it up after this handler
        // returns. Without an answer that loop would wait forever and the step would never come
        // back.
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
        return 0;
    }
    case WM_KEYDOWN:
        ++gLog.keyDowns;
        return 0;
    case WM_TIMER:  // as the saver's window does
        if (wParam == 100) gShell.timerFired = 1;
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

void ShowTest::Start(int width, int height, int depth, WNDPROC procedure) {
    // Comes first because the window and drawing calls below run on this platform.
    platform_ = std::make_unique<glim::testing::HeadlessPlatform>(width, height, depth);
    prefix_ = platform_->prefix();

    gLog = WindowLog{};
    gSettings = SaverSettings{};
    // The same colour as kBackground and kBackgroundRgb: 10, 40, 200 is 0A, 28, C8 in hexadecimal.
    // All three have to change together.
    gSettings.red = 10;
    gSettings.green = 40;
    gSettings.blue = 200;
    gShell = ShellState{};
    gShell.instance = RegisterModuleResources(&kModuleResources);
    gShell.screenWidth = static_cast<int16_t>(width);
    gShell.screenHeight = static_cast<int16_t>(height);
    gShell.paletteDisplay = depth == 8;
    gShell.backgroundBrush = CreateSolidBrush(kBackground);
    gPresentation = PresentationState{};
    gPicture = ::Picture{};
    gFileList = PictureFileList{};
    ResetShowState();
    ErrorState = kErrorNone;

    WNDCLASS windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = gShell.instance;
    windowClass.hbrBackground = gShell.backgroundBrush;
    windowClass.lpszClassName = kClass;
    ASSERT_TRUE(RegisterClass(&windowClass));
    window_ = CreateWindow(kClass, kClass, WS_POPUP, 0, 0, width, height, 0, 0, gShell.instance,
                           nullptr);
    ASSERT_NE(window_, 0);
    gShell.window = window_;
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
    // Works off the messages of the window's creation and first painting before a test takes its
    // first step.
    Pump();
}

void ShowTest::Stop() {
    // What the saver's clean-up releases when its window goes.
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
    window_ = 0;
    Pump();
    for (HBITMAP& bitmap : gPresentation.screenBitmaps)
        if (bitmap) DeleteObject(bitmap), bitmap = 0;
    if (gPresentation.palette) DeleteObject(gPresentation.palette), gPresentation.palette = 0;
    ReleasePicture(&gPicture);
    if (gShell.backgroundBrush) DeleteObject(gShell.backgroundBrush);
    // The next Start registers the same class name again, so it must be free by then.
    UnregisterClass(kClass, gShell.instance);

    // Read after all releases, so that only real leftovers are listed, and before the platform
    // itself goes.
    auto live = platform_->live_handles();
    std::string names;
    for (const auto& object : live)
        names += std::string(glim::core::kind_name(object.kind)) + " " + object.label + "; ";
    EXPECT_TRUE(live.empty()) << "left alive: " << names;
    for (const std::string& problem : platform_->problems()) ADD_FAILURE() << "misuse: " << problem;
    platform_.reset();
}

// Writes the settings file and sets the same values in gSettings, so the two agree. In flags, bit
// 0 is protection and bit 1 random order: 2 means random and unprotected.
void ShowTest::Settings(int mode, int value, int flags, const char* bmp) {
    char vals[40];
    std::snprintf(vals, sizeof vals, "[%d,%d,1,%d]", mode, value, flags);
    WritePrivateProfileString(kSettingsSection, "Vals", vals, kSettingsFile);
    if (bmp) WritePrivateProfileString(kSettingsSection, "Bmp", bmp, kSettingsFile);
    gSettings.mode = static_cast<int16_t>(mode);
    gSettings.value = static_cast<int16_t>(value);
    gSettings.fileType = 1;
    gSettings.isProtected = flags & 1;
    gSettings.random = (flags >> 1) & 1;
}

void ShowTest::Picture24(const std::string& relative, int width, int height,
                         const PixelRule& rule) {
    WriteBmp24(OnC(relative), width, height, rule);
}

void ShowTest::Pump() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) gLog.quitCode = msg.wParam;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void ShowTest::Steps(int count) {
    for (int i = 0; i < count; ++i) {
        Pump();
        // Pump may just have dispatched the WM_CLOSE that an earlier step posted.
        if (!IsWindow(window_)) return;  // the show has ended
        ShowStep(window_);
    }
}

bool ShowTest::ClosePosted() {
    MSG msg;
    // PM_NOREMOVE leaves the message waiting, so asking does not change how the show goes on.
    return PeekMessage(&msg, window_, WM_CLOSE, WM_CLOSE, PM_NOREMOVE);
}

::testing::AssertionResult ShowTest::AreaIs(int left, int top, int right, int bottom,
                                            uint32_t rgb) const {
    // The right and bottom edges are exclusive, so neighbouring areas can share a coordinate.
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (Pixel(x, y) != rgb) {
                char text[120];
                std::snprintf(text, sizeof text, "pixel %d,%d is %06X, not %06X", x, y, Pixel(x, y),
                              rgb);
                return ::testing::AssertionFailure() << text;
            }
    return ::testing::AssertionSuccess();
}

}  // namespace engine_test
