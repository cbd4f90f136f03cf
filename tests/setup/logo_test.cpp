// The logo's framed and half-size looks, pixel by pixel around the 66 x 67 logo.
#include <gtest/gtest.h>

#include "engine/presentation.h"
#include "setup/logo.h"
#include "shell/shell_state.h"
#include "tests/support/headless.h"

namespace {

const uint32_t kWhite = 0xFFFFFF, kHighlight = 0xD6FDFF, kGrey = 0x808080, kShadow = 0x404040;
const uint32_t kLogo = 1;  // any pixel of the logo itself: neither white nor a line colour

struct Probe {
    int dx, dy;  // from the point the logo is drawn at
    uint32_t colour;
};

// Draws the logo in `style` at 100,100 on a white window and checks the probes.
void CheckLook(int16_t style, std::initializer_list<Probe> probes) {
    glim::testing::HeadlessPlatform platform(640, 480, 24);
    gShell = ShellState{};
    gPresentation = PresentationState{};
    gShell.instance = RegisterModuleResources(&kModuleResources);
    WNDCLASS windowClass = {};
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.hbrBackground = GetStockObject(WHITE_BRUSH);
    windowClass.lpszClassName = "LogoCanvas";
    RegisterClass(&windowClass);
    HWND window = CreateWindow("LogoCanvas", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, 0, 0, nullptr);
    UpdateWindow(window);
    HDC dc = GetDC(window);
    HBITMAP logo = LoadLogo(dc);
    ASSERT_NE(logo, 0);
    EXPECT_TRUE(PaintLogo(dc, logo, 100, 100, SRCCOPY, style));
    ReleaseDC(window, dc);
    platform.run_frames(1);
    for (const Probe& p : probes) {
        uint32_t shown = platform.pixel(100 + p.dx, 100 + p.dy);
        if (p.colour == kLogo)
            EXPECT_TRUE(shown != kWhite && shown != kGrey && shown != kShadow) << p.dx << "," << p.dy;
        else
            EXPECT_EQ(shown, p.colour) << p.dx << "," << p.dy;
    }
    DeleteObject(logo);
    DestroyWindow(window);
    UnregisterClass("LogoCanvas", 0);
    platform.expect_no_leaks();
}

}  // namespace

TEST(Logo, FramedLookHasTwoHighlightAndThreeShadowLinesAroundTheLogo) {
    CheckLook(kLogoFramed, {
        {-1, 10, kHighlight}, {-2, 10, kHighlight}, {10, -1, kHighlight}, {10, -2, kHighlight},
        {66, 10, kGrey}, {68, 10, kGrey}, {10, 67, kGrey}, {10, 69, kGrey},
        {-3, 10, kGrey}, {10, -3, kGrey},
        {-1, -1, kGrey},  // the corner line, drawn last
        {69, 10, kWhite}, {10, 70, kWhite}, {-4, 10, kWhite},
        {0, 0, kLogo}, {65, 66, kLogo},
    });
}

TEST(Logo, HalfSizeLookIs33By33WithAFivePixelShadow) {
    CheckLook(kLogoHalfSize, {
        {0, 0, kLogo}, {32, 32, kLogo},
        {20, 33, kShadow}, {20, 37, kShadow}, {33, 20, kShadow}, {37, 20, kShadow},
        {20, 38, kWhite}, {38, 20, kWhite}, {34, 2, kWhite},
    });
}
