// The three single-picture modes on the headless screen, checked pixel by pixel and by the
// engine's record after each step.
#include "engine/presentation.h"
#include "platform/core/clock.h"
#include "tests/engine/show_fixture.h"

namespace engine_test {
namespace {

uint32_t Cells(int x, int y) { return Blocks(x, y, 16); }

class SinglePictureModes : public ShowTest {
protected:
    // A picture of `width` x `height` cells as the chosen one, in `mode` at `speed`.
    void Begin(int mode, int speed, int width, int height) {
        Picture24("PICS/CELLS.BMP", width, height, Cells);
        Settings(mode, speed, 0, "C:\\PICS\\CELLS.BMP");
    }
    // The picture as shown at its own size has its top-left corner at (x, y).
    ::testing::AssertionResult PictureAt(int x, int y, int width, int height, int skipLeft = 0) {
        auto same = [](uint32_t a, uint32_t b) { return a == b; };
        for (int py = 0; py < height; ++py)
            for (int px = skipLeft; px < width; ++px)
                if (!ShowsStretched(Pixel(x + px, y + py), Cells, px, py, same))
                    return ::testing::AssertionFailure()
                           << "picture pixel " << px << "," << py << " at " << x + px << ","
                           << y + py;
        return ::testing::AssertionSuccess();
    }
};

TEST_F(SinglePictureModes, SimpleViewerCentresASmallPictureAtItsOwnSize) {
    Begin(3, 3, 121, 80);
    Steps(3);
    EXPECT_EQ(gShow.width, 121);
    EXPECT_EQ(gShow.x, 259);
    EXPECT_EQ(gShow.y, 200);
    EXPECT_TRUE(PictureAt(259, 200, 121, 80));
    EXPECT_TRUE(AreaIs(0, 0, 640, 200, kBackgroundRgb));
    EXPECT_TRUE(AreaIs(0, 280, 640, 480, kBackgroundRgb));
    EXPECT_TRUE(AreaIs(0, 200, 259, 280, kBackgroundRgb));
    EXPECT_TRUE(AreaIs(380, 200, 640, 280, kBackgroundRgb));
}

TEST_F(SinglePictureModes, SimpleViewerFitsALargePictureToTheScreen) {
    Begin(3, 3, 1024, 768);
    Steps(2);
    EXPECT_EQ(gShow.x, 0);
    EXPECT_EQ(gShow.y, 0);
    EXPECT_EQ(gShow.width, 640);
    EXPECT_EQ(gShow.height, 480);
    // Scaled by 0.625: check the middle of every cell, away from where rows and columns
    // are dropped.
    int wrong = 0;
    for (int cy = 0; cy < 768 / 16; ++cy)
        for (int cx = 0; cx < 1024 / 16; ++cx) {
            int x = (cx * 16 + 8) * 640 / 1024, y = (cy * 16 + 8) * 480 / 768;
            if (Pixel(x, y) != Cells(cx * 16 + 8, cy * 16 + 8)) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(SinglePictureModes, TraverseAtSpeedFiveMovesFourPixelsAndWipesBehind) {
    Begin(1, 5, 100, 60);
    Steps(1);
    ASSERT_EQ(gShow.step, 4);
    EXPECT_EQ(gShow.width, 100);
    for (int i = 1; i <= 20; ++i) {
        int before = gShow.x;
        Steps(1);
        ASSERT_EQ(gShow.x, before + 4);
        ASSERT_EQ(gShow.y, 0);
    }
    // Drawn at x = 80; the 8-pixel pen on its left edge took the first four columns, and
    // every earlier position is wiped.
    EXPECT_TRUE(PictureAt(80, 0, 100, 60, 4));
    EXPECT_TRUE(AreaIs(0, 0, 84, 60, kBackgroundRgb));
}

TEST_F(SinglePictureModes, TraverseAtSpeedsOneAndTwoMovesOnEveryFiftiethAndTwentyFifthStep) {
    struct Case {
        int speed, period;
    };
    for (const Case& c : {Case{1, 50}, Case{2, 25}}) {
        SCOPED_TRACE(c.speed);
        Stop();
        Start(640, 480, 24);
        Begin(1, c.speed, 100, 60);
        std::vector<int> moves;
        int x = gShow.x;
        for (int step = 1; step <= 2 * c.period + 1; ++step) {
            Steps(1);
            if (gShow.x != x) moves.push_back(step), x = gShow.x;
        }
        EXPECT_EQ(moves, (std::vector<int>{c.period, 2 * c.period}));
        EXPECT_EQ(gShow.x, 2) << "one pixel a move";
    }
}

TEST_F(SinglePictureModes, TraverseTurnsAtTheRightEdgeAndDropsOneStep) {
    Begin(1, 5, 100, 60);
    Steps(1);
    while (gShow.movingRight) {
        int before = gShow.x;
        Steps(1);
        ASSERT_LE(gShow.x, 640);
        if (gShow.movingRight) {
            ASSERT_EQ(gShow.x, before + 4);
        }
    }
    // The turn came at x = 540 (540 + 100 reaches the edge); x still moved on.
    EXPECT_EQ(gShow.x, 544);
    EXPECT_EQ(gShow.y, 4);
    Steps(1);
    EXPECT_EQ(gShow.x, 540);
    EXPECT_EQ(gShow.movingRight, 0);
}

TEST_F(SinglePictureModes, TraverseClearsAndStartsAtTheTopWhenItReachesTheBottom) {
    Begin(1, 5, 100, 60);
    Steps(1);
    // Moving left, one step before the left edge, with the next drop reaching the bottom.
    gShow.movingRight = 0;
    gShow.x = 4;
    gShow.y = 480 - 60 - 4;
    Steps(2);
    EXPECT_EQ(gShow.movingRight, 1);
    EXPECT_EQ(gShow.y, 0);
    // The clearing took the old sweep away when the window painted.
    Steps(1);
    EXPECT_TRUE(AreaIs(0, 60, 640, 480, kBackgroundRgb));
    EXPECT_TRUE(PictureAt(gShow.x - 4, 0, 100, 60, 4));
}

TEST_F(SinglePictureModes, BilliardStartsAtTheLeftEdgeAtARandomHeight) {
    // Seeded from the time of day, the first random value r places the picture at
    // r x (screen height - picture height) / 32768.
    for (int64_t day : {1'700'000'000, 1'700'012'345, 1'700'054'321}) {
        SCOPED_TRACE(day);
        Stop();
        Start(640, 480, 24);
        glim::core::use_virtual_clock(platform_->now(), day);
        srand15(static_cast<unsigned>(TimeOfDaySeconds() & 0xFFFF));
        int start = rand15() * (480 - 60) / 32768;
        Begin(2, 5, 100, 60);
        Steps(1);
        EXPECT_EQ(gShow.started, 1);
        EXPECT_EQ(gShow.width, 100);
        EXPECT_EQ(gShow.x, 1);  // drawn at 0, then one pixel on
        EXPECT_EQ(gShow.y + 1, start);
        EXPECT_TRUE(PictureAt(0, start, 100, 60, 1));
    }
}

TEST_F(SinglePictureModes, BilliardTrailsTheTwoSidesItMovesAwayFrom) {
    // From (200, 200) with a 100 x 60 picture: two points on the trail lines, and two on the
    // leading sides, which keep the picture.
    struct Point {
        int x, y;
    };
    struct Case {
        int right, up;
        Point trail[2], leading[2];
    };
    const Case cases[] = {
        {1, 1, {{200, 230}, {250, 260}}, {{299, 230}, {250, 200}}},  // left side, below
        {1, 0, {{250, 200}, {200, 230}}, {{299, 230}, {250, 259}}},  // top, left side
        {0, 1, {{300, 230}, {250, 260}}, {{200, 230}, {250, 200}}},  // right of it, below
        {0, 0, {{250, 200}, {300, 230}}, {{200, 230}, {250, 259}}},  // top, right of it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "right " << c.right << " up " << c.up);
        Stop();
        Start(640, 480, 24);
        Begin(2, 5, 100, 60);
        Steps(1);
        gShow.x = 200, gShow.y = 200;
        gShow.movingRight = int16_t(c.right), gShow.movingUp = int16_t(c.up);
        Steps(1);
        for (const Point& p : c.trail) EXPECT_EQ(Pixel(p.x, p.y), 0x000000u) << p.x << "," << p.y;
        for (const Point& p : c.leading)
            EXPECT_EQ(Pixel(p.x, p.y), Cells(p.x - 200, p.y - 200)) << p.x << "," << p.y;
        EXPECT_EQ(gShow.x, c.right ? 201 : 199);
        EXPECT_EQ(gShow.y, c.up ? 199 : 201);
    }
}

TEST_F(SinglePictureModes, BilliardReversesBothDirectionsInACorner) {
    struct Case {
        int x, y, right, up;
    };
    // One step away from each corner, heading into it.
    const Case cases[] = {{539, 1, 1, 1}, {539, 419, 1, 0}, {1, 1, 0, 1}, {1, 419, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Stop();
        Start(640, 480, 24);
        Begin(2, 5, 100, 60);
        Steps(1);
        gShow.x = c.x;
        gShow.y = c.y;
        gShow.movingRight = c.right;
        gShow.movingUp = c.up;
        Steps(1);
        EXPECT_EQ(gShow.movingRight, !c.right);
        EXPECT_EQ(gShow.movingUp, !c.up);
        Steps(1);  // and away again
        EXPECT_EQ(gShow.x, c.x);
        EXPECT_EQ(gShow.y, c.y);
    }
}

TEST_F(SinglePictureModes, BilliardDrawsBlackTrailsAndClearsAfterNineEdgeSteps) {
    Begin(2, 5, 100, 60);
    Steps(1);
    gShow.x = 200;
    gShow.y = 200;
    gShow.movingRight = 1;
    gShow.movingUp = 1;
    Steps(10);
    // Moving right and up, the trail runs down the left side and along the bottom.
    EXPECT_EQ(Pixel(205, 255), 0x000000u);
    EXPECT_EQ(Pixel(215, 251), 0x000000u);
    EXPECT_EQ(gShow.edgeCount, 0);  // nowhere near an edge

    // Bouncing off the top edge, step after step: each counts, the ninth clears.
    gShow.x = 300;
    for (int i = 1; i <= 8; ++i) {
        gShow.y = 0;
        gShow.movingUp = 1;
        Steps(1);
        ASSERT_EQ(gShow.edgeCount, i);
    }
    EXPECT_EQ(Pixel(205, 255), 0x000000u);
    gShow.y = 0;
    gShow.movingUp = 1;
    Steps(1);
    EXPECT_EQ(gShow.edgeCount, 0);
    Steps(1);
    EXPECT_EQ(Pixel(205, 255), kBackgroundRgb);
}

TEST_F(SinglePictureModes, BilliardAtSpeedOneMovesOnEveryFortyNinthStep) {
    Begin(2, 1, 100, 60);
    Steps(1);
    int x = gShow.x;
    Steps(47);
    EXPECT_EQ(gShow.x, x);
    Steps(1);
    EXPECT_EQ(gShow.x, x + 1);
}

}  // namespace
}  // namespace engine_test
