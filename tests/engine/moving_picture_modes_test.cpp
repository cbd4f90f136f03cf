// "Telescope", "Sequenced" and "Side Show" on the headless screen: sizes, positions and
// turns from the engine's record, and what the screen shows at the points that matter.
#include "tests/engine/show_fixture.h"

namespace engine_test {
namespace {

uint32_t BigCells(int x, int y) { return Blocks(x, y, 100); }

const uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kYellow = 0xFFFF00;

class MovingPictureModes : public ShowTest {};

TEST_F(MovingPictureModes, TelescopeZoomsOutTurnsAtTheWidthAndHoldsTheFinishedPicture) {
    Picture24("PICS/ONLY.BMP", 640, 480, BigCells);
    Settings(4, 5, 0, "C:\\PICS\\ONLY.BMP");
    Steps(1);
    ASSERT_EQ(gShow.width, 575);
    ASSERT_EQ(gShow.height, 431);
    EXPECT_EQ(gShow.grow, -517 + 5);

    // Each timer message moves it on once; the width decides the turn.
    int steps = 1;
    while (gShow.movingRight && steps < 1000) {
        StepAfter(20);
        ++steps;
    }
    EXPECT_EQ(steps, 150);
    EXPECT_EQ(gShow.grow, 233);

    while (gShow.zoomPhase != 7 && steps < 2000) {
        StepAfter(20);
        ++steps;
        if (gShow.zoomPhase == 0) {
            ASSERT_GE(gShow.grow, -517) << "shrank below a tenth";
        }
    }
    ASSERT_EQ(gShow.zoomPhase, 7);
    ASSERT_GE(gShow.grow, 0);
    ASSERT_LT(gShow.grow, 5);
    // At its size in the middle; the shrinking wiped every ring of the larger pictures.
    const int left = (640 - 575 - gShow.grow) / 2, right = left + 575 + gShow.grow;
    const int top = (480 - 431) / 2;
    Pump();
    EXPECT_TRUE(AreaIs(0, 0, 640, top - 1, kBackgroundRgb));
    EXPECT_TRUE(AreaIs(0, 0, left - 1, 480, kBackgroundRgb));
    EXPECT_TRUE(AreaIs(right + 1, 0, 640, 480, kBackgroundRgb));
    EXPECT_EQ(Pixel(320, 240), BigCells(320, 240));

    // Two seconds of rest (the timer started a few virtual milliseconds ago): nothing is
    // drawn and the idle loop may sleep.
    const uint32_t held = platform_->now();
    const int16_t grow = gShow.grow;
    while (platform_->now() - held < 1900) {
        ASSERT_TRUE(ShowWaitsForTimer());
        StepAfter(50);
        ASSERT_EQ(gShow.zoomPhase, 7) << platform_->now() - held;
        ASSERT_EQ(gShow.grow, grow);
    }
    StepAfter(100);
    // The only picture of the directory comes again, small in the middle of a clear screen.
    EXPECT_EQ(gShow.zoomPhase, 0);
    EXPECT_EQ(gShow.grow, -517 + 5);
    EXPECT_STREQ(gNameBuffer, "ONLY.BMP");
    Pump();
    EXPECT_TRUE(AreaIs(0, 0, 640, 200, kBackgroundRgb));
}

TEST_F(MovingPictureModes, SequencedPlacesTwoPicturesInTheHalvesAndSwapsThemAtTheEdge) {
    struct Case {
        int width, height;  // of both pictures
        int w, h, y0, y1;   // as shown, and where
        int y0Back, y1Back;
    };
    // A 2000-pixel panorama is drawn as it falls, wider than the screen.
    const Case cases[] = {{400, 300, 320, 240, 0, 240, 240, 0},
                          {2000, 100, 2000, 100, 70, 310, 310, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        Stop();
        Start(640, 480, 24);
        Flat("A.BMP", c.width, c.height, kRed);
        Flat("B.BMP", c.width, c.height, kGreen);
        Settings(5, 5, 0, "C:\\PICS\\A.BMP");
        Steps(1);
        ASSERT_EQ(gShow.w0, c.w);
        ASSERT_EQ(gShow.h0, c.h);
        ASSERT_EQ(gShow.w1, c.w);
        ASSERT_EQ(gShow.h1, c.h);
        EXPECT_EQ(gShow.y, c.y0);
        EXPECT_EQ(gShow.y1, c.y1);
        Steps(50);  // picture 0 at 200 to the right, picture 1 at 440
        ASSERT_EQ(gShow.x, 204);
        Pump();
        EXPECT_EQ(Pixel(210, c.y0 + c.h / 2), kRed);
        EXPECT_EQ(Pixel(440 - 2, c.y1 + c.h / 2), kBackgroundRgb);
        EXPECT_EQ(Pixel(440 + 2, c.y1 + c.h / 2), kGreen);
        if (c.width < 640) {
            // Trailing edges wiped: left of picture 0, right of picture 1.
            EXPECT_TRUE(AreaIs(0, c.y0, 196, c.y0 + c.h, kBackgroundRgb));
            EXPECT_TRUE(AreaIs(440 + c.w + 4, c.y1, 640, c.y1 + c.h, kBackgroundRgb));
        }
        while (gShow.movingRight) Steps(1);
        EXPECT_EQ(gShow.x, 640);
        EXPECT_EQ(gShow.y, c.y0Back);
        EXPECT_EQ(gShow.y1, c.y1Back);
        while (gShow.x > 0) Steps(1);
        EXPECT_EQ(gShow.x, 0);
    }
}

TEST_F(MovingPictureModes, SequencedCarriesPictureOneIntoTheNextCycleAndLooksAhead) {
    Flat("A.BMP", 200, 100, kRed);
    Flat("B.BMP", 200, 100, kGreen);
    Flat("C.BMP", 200, 100, kYellow);
    Settings(5, 5, 0, "C:\\PICS\\A.BMP");
    // Each cycle: picture 0 in the upper half from the left, picture 1 in the lower from
    // the right; then the next cycle brings picture 1 back as picture 0.
    const uint32_t pairs[][2] = {{kRed, kGreen}, {kGreen, kYellow}, {kYellow, kRed}};
    for (const auto& pair : pairs) {
        Steps(41);  // 160 pixels in
        Pump();
        EXPECT_EQ(Pixel(160 + 100, 70 + 50), pair[0]);
        EXPECT_EQ(Pixel(640 - 160 + 100, 310 + 50), pair[1]);
        while (gShow.x != 0) Steps(1);
    }
}

TEST_F(MovingPictureModes, SequencedOnAPaletteDisplayShowsOnePictureInBothHalves) {
    Stop();
    Start(640, 480, 8);
    Flat("A.BMP", 200, 100, kRed);
    Flat("B.BMP", 200, 100, kGreen);
    Settings(5, 5, 0, "C:\\PICS\\A.BMP");
    // Red, then green, as near as the picture's palette has them.
    for (uint32_t colour : {kRed, kGreen}) {
        Steps(41);
        Pump();
        EXPECT_EQ(gShow.w1, 200);
        const uint32_t upper = Pixel(160 + 100, 70 + 50);
        EXPECT_EQ(Pixel(640 - 160 + 100, 310 + 50), upper);
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(int(upper >> shift & 0xFF), int(colour >> shift & 0xFF), 16) << std::hex << upper;
        while (gShow.x != 0) Steps(1);
    }
}

TEST_F(MovingPictureModes, SideShowEntersFromOutsideAndClearsWhenItHasLeft) {
    Flat("A.BMP", 200, 100, kRed);
    Flat("B.BMP", 200, 100, kGreen);
    Settings(8, 5, 0, "C:\\PICS\\A.BMP");
    Steps(1);
    ASSERT_EQ(gShow.width, 200);
    EXPECT_EQ(gShow.y, 190);
    EXPECT_EQ(gShow.x, -200 + 4);  // drawn just off the left edge
    Pump();
    EXPECT_TRUE(AreaIs(0, 0, 640, 480, kBackgroundRgb));

    Steps(100);  // at 200
    Pump();
    EXPECT_TRUE(AreaIs(204, 190, 400, 290, kRed));
    EXPECT_TRUE(AreaIs(0, 190, 200, 290, kBackgroundRgb));  // the wake is wiped

    while (gShow.pending) Steps(1);
    EXPECT_EQ(gShow.x, 640);
    Pump();
    EXPECT_TRUE(AreaIs(0, 0, 640, 480, kBackgroundRgb));
    Steps(1);
    EXPECT_STREQ(gNameBuffer, "B.BMP");
    EXPECT_EQ(gShow.x, -200 + 4);
}

}  // namespace
}  // namespace engine_test
