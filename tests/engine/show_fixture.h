// An in-process show on the headless screen: a temporary prefix with CONTROL.INI and
// pictures, a full-screen saver-like window whose procedure records what the engine sends
// it, and ShowStep driven one call at a time.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/presentation.h"
#include "engine/show_state.h"
#include "engine/show_step.h"
#include "messages/error_state.h"
#include "pictures/file_list.h"
#include "pictures/picture.h"
#include "platform/api.h"
#include "platform/core/handles.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "tests/engine/picture_files.h"
#include "tests/support/headless.h"

namespace engine_test {

// What the test window saw.
struct WindowLog {
    std::vector<std::string> messageTexts;  // text of every message dialog, in order
    int keyDowns = 0;
    int quitCode = -1;  // wParam of WM_QUIT once it came
};
inline WindowLog gLog;

LRESULT TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class ShowTest : public ::testing::Test {
protected:
    static constexpr COLORREF kBackground = RGB(10, 40, 200);
    static constexpr uint32_t kBackgroundRgb = 0x0A28C8;

    void SetUp() override { Start(640, 480, 24); }
    void TearDown() override { Stop(); }

    // The window's procedure is the test's recorder, or the saver's own.
    void Start(int width, int height, int depth, WNDPROC procedure = TestWindowProc);
    void Stop();

    // CONTROL.INI: "Vals" (BMP files only) and, unless null, "Bmp".
    void Settings(int mode, int value, int flags, const char* bmp);
    // A picture on drive C:, for example "PICS/ROSE.BMP".
    void Picture24(const std::string& relative, int width, int height, const PixelRule& rule);
    std::string OnC(const std::string& relative) const { return prefix_ + "/drive_c/" + relative; }
    // A picture of one colour in C:\PICS.
    void Flat(const std::string& name, int width, int height, uint32_t rgb) {
        Picture24("PICS/" + name, width, height, [rgb](int, int) { return rgb; });
    }

    // `count` steps, each after the queue has been worked off as the idle loop would, until
    // the window is gone.
    void Steps(int count);
    // One step after `ms` more of the virtual clock, so that timers come due on the way.
    void StepAfter(uint32_t ms) {
        platform_->advance(ms);
        Steps(1);
    }
    // Dispatches everything waiting (painting included) without running a step.
    void Pump();
    bool ClosePosted();

    uint32_t Pixel(int x, int y) const { return platform_->pixel(x, y); }
    // Pixels of `rgb` on an 8-pixel grid over the screen.
    int Sampled(uint32_t rgb) const {
        int n = 0;
        for (int y = 0; y < gShell.screenHeight; y += 8)
            for (int x = 0; x < gShell.screenWidth; x += 8) n += Pixel(x, y) == rgb;
        return n;
    }
    // Every pixel of the rectangle has `rgb`.
    ::testing::AssertionResult AreaIs(int left, int top, int right, int bottom, uint32_t rgb) const;

    std::unique_ptr<glim::testing::HeadlessPlatform> platform_;
    HWND window_ = 0;
    std::string prefix_;
};

}  // namespace engine_test
