// Dialogs at a whole-number scale: which scale a window gets, how its points map back to the
// screen, and that drawing repeats each screen pixel into a square of pixels.
#include <gtest/gtest.h>

#include <vector>

#include "display/scaled_view.h"
#include "display/screen.h"

using glim::display::Area;

TEST(ScaledView, TheScaleComesFromTheSettingOrAWideDisplayAndAlwaysFits) {
    const Area dialog{685, 408, 1235, 672};  // the setup, 550 x 264
    struct Case {
        const char* setting;
        Area view;
        int display_width, display_height;
        int scale;
    } cases[] = {
        {nullptr, dialog, 1920, 1080, 1},
        {"2", dialog, 1920, 1080, 2},
        {"3", dialog, 1920, 1080, 3},
        {"4", dialog, 1920, 1080, 3},  // four times would not fit on the display
        {nullptr, dialog, 2559, 1440, 1},
        {nullptr, dialog, 2560, 1440, 2},
        {nullptr, dialog, 3840, 2160, 2},
        {"1", dialog, 3840, 2160, 1},  // said so, even on a wide display
        {"0", dialog, 3840, 2160, 2},  // not a scale: as if unset
        {"2x", dialog, 1920, 1080, 1},
        {"", dialog, 1920, 1080, 1},
        {"9", dialog, 3840, 2160, 2},
        {"2", Area{0, 0, 1920, 1080}, 1920, 1080, 1},  // the show itself is never scaled
        {"2", Area{0, 0, 1000, 600}, 1920, 1080, 1},   // twice would not fit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(glim::display::view_scale(c.setting, c.view, 1920, 1080, c.display_width, c.display_height), c.scale)
            << (c.setting ? c.setting : "unset") << " on " << c.display_width << "x" << c.display_height;
    }
}

TEST(ScaledView, WindowsApartShareTheLargestScaleAtWhichEachStillFits) {
    using glim::display::DesktopWindow;
    DesktopWindow setup{1, Area{685, 408, 1235, 672}, "Setup"};   // 550 x 264
    DesktopWindow tall{2, Area{100, 10, 400, 1000}, "Tall"};      // 300 x 990: once only
    DesktopWindow hidden{3, Area{}, "Hidden"};
    struct Case {
        std::vector<DesktopWindow> windows;
        int scale;
    } cases[] = {
        {{setup}, 3},
        {{setup, hidden}, 3},        // a window showing nothing does not count
        {{setup, tall}, 1},          // the tall one fits only once: all come down with it
        {{tall, setup}, 1},          // whatever the order
        {{hidden}, 0},
        {{}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(glim::display::apart_scale("3", c.windows, 1920, 1080, 1920, 1080), c.scale) << c.windows.size();
    }
}

TEST(ScaledView, WindowPointsAndAreasMapBetweenWindowAndScreen) {
    const Area view{100, 50, 300, 150};
    struct Case {
        int scale, window_x, window_y, screen_x, screen_y;
    } cases[] = {
        {1, 0, 0, 100, 50}, {1, 199, 99, 299, 149}, {2, 0, 0, 100, 50}, {2, 1, 1, 100, 50},
        {2, 3, 5, 101, 52}, {3, 599, 299, 299, 149},
        {2, -1, -1, 99, 49},  // left of and above the window: the screen point there, not the corner
    };
    for (const Case& c : cases) {
        int x = c.window_x, y = c.window_y;
        glim::display::window_to_screen(x, y, view, c.scale);
        EXPECT_EQ(x, c.screen_x) << c.scale << ": " << c.window_x << "," << c.window_y;
        EXPECT_EQ(y, c.screen_y) << c.scale << ": " << c.window_x << "," << c.window_y;
    }
    EXPECT_EQ(glim::display::window_area(Area{110, 60, 120, 65}, view, 3), (Area{30, 30, 60, 45}));
    EXPECT_EQ(glim::display::window_area(Area{0, 0, 120, 65}, view, 2), (Area{0, 0, 40, 30}));  // cut to the view
}

TEST(ScaledView, DrawingRepeatsEveryPixelOfTheAreaAndNothingElse) {
    glim::display::Screen& screen = glim::display::screen();
    ASSERT_TRUE(screen.configure(16, 12, 24));
    auto colour = [](int x, int y) { return static_cast<uint32_t>(x * 0x10000 + y * 0x100 + 7); };
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) reinterpret_cast<uint32_t*>(screen.frame().row(y))[x] = colour(x, y);

    const Area view{2, 3, 12, 10};  // 10 x 7, shown at 3 times: 30 x 21
    constexpr int kScale = 3, kWidth = 30, kHeight = 21;
    constexpr uint32_t kUntouched = 0xABCDEF;
    std::vector<uint32_t> window(kWidth * kHeight, kUntouched), scratch;
    const Area drawn{4, 5, 7, 11};  // reaches below the view: only its part in the view is drawn
    glim::display::draw_view(screen, drawn, view, kScale, window.data(), kWidth, scratch);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            int sx = view.left + x / kScale, sy = view.top + y / kScale;
            bool inside = sx >= drawn.left && sx < drawn.right && sy >= drawn.top && sy < view.bottom;
            if (window[y * kWidth + x] != (inside ? colour(sx, sy) : kUntouched)) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}
