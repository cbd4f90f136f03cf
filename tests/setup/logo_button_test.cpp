// The logo as a push button in the setup dialog, and the About box it opens, at 24 and 8
// bits per pixel.
#include "resources/resource_ids.h"
#include "setup/logo.h"
#include "setup/setup_state.h"
#include "setup_run.h"

using setup_test::SetupRun;

namespace {

const uint32_t kHighlight = 0xD6FDFF;    // RGB(214,253,255)

struct Screen {
    int depth;
    uint32_t pressedLine;  // RGB(86,217,255) as the screen shows it
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.depth << " bits"; }

class LogoButton : public ::testing::TestWithParam<Screen> {};

TEST_P(LogoButton, PressDragAndReleaseFollowTheStrictHitTestAndOpenTheAboutBox) {
    SetupRun run(GetParam().depth, nullptr);
    const uint32_t kPressedLine = GetParam().pressedLine;
    RECT mark = {};
    auto above = [&] { return run.platform.pixel(mark.left + 10, mark.top - 1); };
    run.then([&](HWND dialog) {
        GetWindowRect(GetDlgItem(dialog, kSetupLogoMark), &mark);
        EXPECT_EQ(above(), kHighlight);  // the raised frame's inner line
        EXPECT_EQ(LogoHighlightColour(), GetParam().depth == 8 ? PALETTEINDEX(231) : RGB(214, 253, 255));
        // The left and top edge pixels are no hit.
        run.platform.click(mark.left, mark.top + 10);
        run.platform.click(mark.left + 10, mark.top);
    });
    run.then([&](HWND dialog) {
        EXPECT_EQ(GetCapture(), 0);
        EXPECT_EQ(above(), kHighlight);
        run.platform.press(mark.left + 10, mark.top + 10);
    });
    run.then([&](HWND dialog) {
        EXPECT_EQ(GetCapture(), dialog);
        EXPECT_EQ(above(), kPressedLine);
        run.platform.move(mark.left - 40, mark.top + 10);
    });
    run.then([&](HWND dialog) {
        EXPECT_EQ(above(), kHighlight);  // dragged off: raised again
        run.platform.move(mark.left + 20, mark.top + 20);
    });
    run.then([&](HWND dialog) {
        EXPECT_EQ(above(), kPressedLine);  // and back on
        run.platform.move(mark.left + 20, mark.top - 30);
        run.platform.release(mark.left + 20, mark.top - 30);
    });
    run.then([&](HWND dialog) {
        EXPECT_EQ(run.nestedDialogs, 0);  // released off the logo: no About box
        EXPECT_EQ(GetCapture(), 0);
        EXPECT_EQ(above(), kHighlight);
        run.platform.press(mark.left + 30, mark.top + 30);
        run.platform.release(mark.left + 30, mark.top + 30);
    });
    run.then([&](HWND about) {
        EXPECT_NE(about, run.setupDialog);
        RECT r;
        GetWindowRect(about, &r);
        EXPECT_EQ(r.left, 377);
        EXPECT_EQ(r.top, 297);
        char caption[32];
        GetWindowText(about, caption, sizeof caption);
        EXPECT_STREQ(caption, "Brindlewood Media");
        POINT client = {0, 0};
        ClientToScreen(about, &client);
        EXPECT_EQ(run.platform.pixel(client.x + 2, client.y + 2), kHighlight);  // the brush
        run.platform.key(VK_ESCAPE);  // deletes the brush like OK
    });
    run.then([&](HWND dialog) {
        EXPECT_EQ(dialog, run.setupDialog);
        EXPECT_EQ(run.nestedDialogs, 1);
        run.platform.key(VK_ESCAPE);
    });
    run.run();
}

TEST(AboutBox, StandsAtFiftyNineAndSixtyTwoHundredthsOfTheScreen) {
    struct Case {
        int width, height, x, y;
    } cases[] = {
        {640, 480, 377, 297},
        {800, 600, 472, 372},   // 471 in single precision
        {1600, 1200, 944, 744},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        SetupRun run(24, nullptr, c.width, c.height);
        RECT at = {};
        run.then([&](HWND dialog) { ShowAbout(dialog); });
        run.then([&](HWND about) {
            GetWindowRect(about, &at);
            run.platform.key(VK_ESCAPE);
        });
        run.then([&](HWND dialog) { run.platform.key(VK_ESCAPE); });
        run.run();
        EXPECT_EQ(at.left, c.x);
        EXPECT_EQ(at.top, c.y);
    }
}

// A palette display shows the plain RGB line in the nearest colour it has.
INSTANTIATE_TEST_SUITE_P(SetupDialog, LogoButton, ::testing::Values(Screen{24, 0x56D9FF}, Screen{8, 0xA6CAF0}),
                         [](const auto& info) { return "Bits" + std::to_string(info.param.depth); });

}  // namespace
