// "Slide Show", "Tile Display" and "Implosion" on the headless screen: when each picture
// comes on the virtual clock, where the tiles lie, and how the reveal grows.
#include "tests/engine/show_fixture.h"

namespace engine_test {
namespace {

const uint32_t kRed = 0xFF0000, kGreen = 0x00FF00;

class TimedPictureModes : public ShowTest {
protected:
    // Show steps until the implosion's reveal has ended, at most 200.
    int RevealSteps() {
        int steps = 0;
        do {
            Steps(1);
            ++steps;
        } while (gShow.implosionPhase == 1 && steps < 200);
        return steps;
    }
};

TEST_F(TimedPictureModes, TheFirstPictureComesAtOnceAndEachNextAfterValuePlusOneSeconds) {
    struct Case {
        int mode, value;
    };
    // 100 only comes from a hand-edited file: longer than one 16-bit timer period holds.
    const Case cases[] = {{6, 1}, {6, 3}, {6, 60}, {6, 100}, {7, 1}, {7, 3}, {9, 1}, {9, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " value " << c.value);
        Stop();
        Start(640, 480, 24);
        Flat("A.BMP", 640, 480, kRed);
        Flat("B.BMP", 640, 480, kGreen);
        Settings(c.mode, c.value, 0, "C:\\PICS\\A.BMP");
        Steps(1);
        while (c.mode == 9 && gShow.implosionPhase != 0) Steps(1);  // the interval starts after
        const uint32_t shown = platform_->now();
        Pump();
        EXPECT_GT(Sampled(kRed), 0);
        uint32_t next = 0;
        while (platform_->now() - shown < (c.value + 3) * 1000u) {
            StepAfter(50);
            Pump();
            if (Sampled(kGreen) > 0) {
                next = platform_->now() - shown;
                break;
            }
        }
        EXPECT_GE(next, (c.value + 1) * 1000u);
        EXPECT_LT(next, (c.value + 1) * 1000u + 150);
    }
}

TEST_F(TimedPictureModes, WhileAPictureWaitsForItsIntervalTheShowMaySleep) {
    for (int mode : {6, 7, 9}) {
        SCOPED_TRACE(mode);
        Stop();
        Start(640, 480, 24);
        Flat("A.BMP", 64, 48, kRed);
        Flat("B.BMP", 64, 48, kGreen);
        Settings(mode, 2, 0, "C:\\PICS\\A.BMP");
        EXPECT_FALSE(ShowWaitsForTimer());
        do Steps(1);
        while (!gShow.needPicture);          // A on screen
        EXPECT_FALSE(ShowWaitsForTimer());                          // B to fetch
        Steps(1);
        EXPECT_TRUE(ShowWaitsForTimer());
        EXPECT_STREQ(gNameBuffer, "B.BMP");
        platform_->advance(3000);
        Pump();
        EXPECT_FALSE(ShowWaitsForTimer());
    }
}

TEST_F(TimedPictureModes, TilesFillLeftToRightTopToBottomAndTheSeventhCoversTheFirst) {
    // P1 is 4:3 and 240 rows high: it fills its tile's height and runs 107 pixels into the
    // next tile, which is not cleared for it. The others are 100 x 100: centred on a
    // cleared tile.
    const uint32_t colours[] = {0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080,
                                0xC0C0C0};
    Picture24("PICS/P1.BMP", 400, 300, [](int, int) { return 0x800000u; });
    for (int i = 1; i < 7; ++i) Flat("P" + std::to_string(i + 1) + ".BMP", 100, 100, colours[i]);
    Settings(7, 1, 0, "C:\\PICS\\P1.BMP");
    Steps(1);
    EXPECT_EQ(gShow.width, 320);
    EXPECT_EQ(gShow.height, 240);
    Pump();
    EXPECT_TRUE(AreaIs(0, 0, 320, 240, colours[0]));
    EXPECT_TRUE(AreaIs(320, 0, 640, 480, kBackgroundRgb));

    const int left[] = {0, 213, 426, 0, 213, 426}, top[] = {0, 0, 0, 240, 240, 240};
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        do StepAfter(100);  // fetched
        while (!gShow.pending);
        while (gShow.pending) StepAfter(100);  // and shown
        const int tile = k % 6;
        Pump();
        EXPECT_EQ(gShow.x, left[tile] + 56);
        EXPECT_EQ(gShow.y, top[tile] + 70);
        EXPECT_TRUE(AreaIs(left[tile] + 56, top[tile] + 70, left[tile] + 156, top[tile] + 170,
                           colours[k]));
        // The rest of the tile is cleared: around the picture the background shows.
        EXPECT_TRUE(AreaIs(left[tile], top[tile], left[tile] + 213, top[tile] + 70, kBackgroundRgb));
    }
    // The earlier tiles keep their pictures.
    EXPECT_TRUE(AreaIs(213 + 56, 70, 213 + 156, 170, colours[1]));
    EXPECT_TRUE(AreaIs(426 + 56, 240 + 70, 426 + 156, 240 + 170, colours[5]));
}

// 640 is not a multiple of three: the tiles leave the screen's last column, and the right
// tile's clearing takes it too. A wide picture there runs off the screen; the small one that
// later takes its tile leaves none of it behind.
TEST_F(TimedPictureModes, ClearingTheRightTileTakesTheScreensLastColumnToo) {
    const uint32_t kWide = 0x808000, kSmall = 0x008080;
    Flat("P1.BMP", 100, 100, kSmall);
    Flat("P2.BMP", 100, 100, kSmall);
    Flat("P3.BMP", 400, 300, kWide);  // 320 x 240 from x = 426: to the edge and beyond
    Flat("P4.BMP", 100, 100, kSmall);
    Settings(7, 1, 0, "C:\\PICS\\P1.BMP");
    Steps(1);
    for (int shown = 1; shown < 9; ++shown) {  // the ninth, P1 again, goes to the top right
        do StepAfter(100);
        while (!gShow.pending);
        while (gShow.pending) StepAfter(100);
        if (shown == 2) {
            Pump();
            ASSERT_EQ(Pixel(639, 10), kWide);
        }
    }
    Pump();
    EXPECT_TRUE(AreaIs(426 + 56, 70, 426 + 156, 170, kSmall));
    EXPECT_TRUE(AreaIs(426 + 156, 0, 640, 240, kBackgroundRgb));
    EXPECT_TRUE(AreaIs(426, 170, 640, 240, kBackgroundRgb));
}

TEST_F(TimedPictureModes, ImplosionRevealsThroughCornerEllipsesUntilTheMiddleIsReached) {
    Flat("A.BMP", 640, 480, kRed);
    Settings(9, 1, 0, "C:\\PICS\\A.BMP");
    // The top-left quarter ellipse along the top row and the left column after each step.
    auto reach = [this](bool across) {
        int n = 0;
        while (n < 640 && (across ? Pixel(n, 0) : Pixel(0, n)) == kRed) ++n;
        return n;
    };
    Steps(1);
    Pump();
    const int across0 = reach(true), down0 = reach(false);
    EXPECT_NEAR(across0, 40, 1);  // an eighth of 640, halved
    EXPECT_NEAR(down0, 30, 1);
    EXPECT_EQ(Pixel(320, 240), kBackgroundRgb);
    for (int i = 0; i < 10; ++i) Steps(1);
    Pump();
    // Ten steps of dx = 9 and dy = 7.
    EXPECT_NEAR(reach(true) - across0, 45, 1);
    EXPECT_NEAR(reach(false) - down0, 35, 1);
    int steps = 11;
    while (gShow.implosionPhase == 1) {
        Steps(1);
        ++steps;
    }
    EXPECT_GE(steps, 91);
    EXPECT_LE(steps, 93);
    Pump();
    EXPECT_TRUE(AreaIs(0, 0, 640, 480, kRed));
}

// A 100 x 100 picture in the middle of 640 x 480 grows by a pixel a step: its top-left
// ellipse would need some 130 steps to reach the screen's middle, so the step limit ends the
// reveal, after the step that drew implosion step 111.
TEST_F(TimedPictureModes, ImplosionEndsAfterItsLastRevealStepWhenTheMiddleIsFarOff) {
    Flat("A.BMP", 100, 100, kRed);
    Settings(9, 1, 0, "C:\\PICS\\A.BMP");
    EXPECT_EQ(RevealSteps(), 112);
    Pump();
    EXPECT_TRUE(AreaIs(270, 190, 370, 290, kRed));
}

TEST_F(TimedPictureModes, ImplosionOfAPictureNarrowerThanEightPixelsStillGrows) {
    Flat("A.BMP", 5, 100, kRed);
    Settings(9, 1, 0, "C:\\PICS\\A.BMP");
    // The ellipses grow by a pixel a step and reach the middle before the last step.
    EXPECT_LT(RevealSteps(), 111);
    Pump();
    EXPECT_TRUE(AreaIs(317, 190, 322, 290, kRed));
}

}  // namespace
}  // namespace engine_test
