// The background colour dialog from the setup dialog: its numbers and sample, the bars'
// steps, Cancel leaving the colour, and OK reaching "bCol" only through the setup's OK.
#include "resources/resource_ids.h"
#include "setup_run.h"
#include "shell/settings.h"

using setup_test::SetupRun;

namespace {

// Alt has to be down while C is pressed, so that the key reaches the dialog as a mnemonic.
void OpenColours(SetupRun& run) {
    run.platform.key_down(VK_MENU);
    run.platform.key('C');
    run.platform.key_up(VK_MENU);
}

// Reads the screen and not the dialog's state, so it proves that the sample was repainted. The
// colour is 0xRRGGBB.
uint32_t SampleMiddle(SetupRun& run, HWND colours) {
    POINT p = run.centre_of(colours, kColourSample);
    return run.platform.pixel(p.x, p.y);
}

}  // namespace

TEST(ColourDialog, ShowsTheColourAndCancelOrTheSetupsCancelKeepsIt) {
    SetupRun run(24, nullptr);
    run.then([&](HWND dialog) { OpenColours(run); });
    run.then([&](HWND colours) {
        EXPECT_NE(colours, run.setupDialog);
        const char* shown[3] = {"3", "58", "255"};
        // Relies on the three value controls having consecutive ids in the order red, green, blue.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(run.text_of(colours, kColourRedValue + i), shown[i]);
        EXPECT_EQ(SampleMiddle(run, colours), 0x033AFFu);
        EXPECT_EQ(GetFocus(), GetDlgItem(colours, kColourRedBar));
        // The effect of this key is checked in the next step, once the dialog has handled it: 3 +
        // 11 = 14, or 0x0E in the sample.
        run.platform.key(VK_NEXT);  // a page is 11
    });
    run.then([&](HWND colours) {
        EXPECT_EQ(run.text_of(colours, kColourRedValue), "14");
        EXPECT_EQ(SampleMiddle(run, colours), 0x0E3AFFu);
        run.platform.key(VK_ESCAPE);
    });
    run.then([&](HWND dialog) {
        EXPECT_EQ(gSettings.red, 3);
        OpenColours(run);
    });
    run.then([&](HWND colours) {
        EXPECT_EQ(run.text_of(colours, kColourRedValue), "3");  // reopened on the old colour
        run.platform.key(VK_NEXT);
        run.platform.key(VK_RETURN);
    });
    run.then([&](HWND dialog) {
        // The colour dialog's OK changes the settings in memory at once; the Escape that follows
        // only keeps them from being written, hence the empty file at the end.
        EXPECT_EQ(gSettings.red, 14);
        run.platform.key(VK_ESCAPE);
    });
    run.run();
    EXPECT_EQ(run.control_ini(), "");
}

TEST(ColourDialog, BarsStopAtTheirEndsAndOkReachesBcolWithTheSetupsOk) {
    SetupRun run(24, "bCol=[250,5,255]\n");
    // The setup's OK needs a picture that exists, or the colour would never be written.
    run.make_file("PIC.BMP");
    run.then([&](HWND dialog) { OpenColours(run); });
    run.then([&](HWND colours) {
        // A full page would pass the ends: 250 + 11 = 261 and 5 - 11 = -6, so both bars must stop
        // at their limits.
        run.platform.key(VK_NEXT);   // red 250 -> 255
        run.platform.key(VK_TAB);
        run.platform.key(VK_PRIOR);  // green 5 -> 0
        run.platform.key(VK_TAB);
        run.platform.key(VK_RIGHT);  // blue stays 255
    });
    run.then([&](HWND colours) {
        EXPECT_EQ(run.text_of(colours, kColourRedValue), "255");
        EXPECT_EQ(run.text_of(colours, kColourRedValue + 1), "0");
        EXPECT_EQ(run.text_of(colours, kColourRedValue + 2), "255");
        EXPECT_EQ(SampleMiddle(run, colours), 0xFF00FFu);
        run.platform.key(VK_RETURN);
    });
    run.then([&](HWND dialog) {
        run.platform.type("C:\\PIC.BMP");
        run.platform.key(VK_RETURN);
    });
    run.run();
    EXPECT_NE(run.control_ini().find("bCol=[255,0,255]\n"), std::string::npos) << run.control_ini();
}
