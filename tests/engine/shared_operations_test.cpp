// The rules the display modes share: speed, pacing, sizes and centring.
#include <gtest/gtest.h>

#include "engine/shared_operations.h"
#include "engine/show_state.h"
#include "pictures/picture.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

namespace {

// The functions under test work on the globals gSettings, gShell, gShow and gPicture, so every
// test starts from a reset show state, default settings and a 640 x 480 screen. Picture sizes are
// cleared afterwards, so none written by one test reaches the next.
class SharedOperations : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShowState();
        gSettings = SaverSettings{};
        gShell.screenWidth = 640;
        gShell.screenHeight = 480;
    }
    void TearDown() override { gPicture = Picture{}; }
};

TEST_F(SharedOperations, SpeedStepGivesPixelsPerMove) {
    // Entry 0 is only filler, so that a speed from 1 to 5 can be used directly as the index.
    const int16_t expected[] = {0, 1, 1, 1, 2, 4};
    for (int16_t speed = 1; speed <= 5; ++speed) {
        gSettings.value = speed;
        SpeedStep();
        EXPECT_EQ(gShow.step, expected[speed]) << "speed " << speed;
    }
}

TEST_F(SharedOperations, SpeedGateLetsThroughOneStepInTwentyFiveOrFifty) {
    struct Case {
        int16_t speed;
        std::vector<int> drawnSteps;  // 1-based calls that draw, within the first 100
    };
    std::vector<int> every(100);
    for (int i = 0; i < 100; ++i) every[i] = i + 1;
    const Case cases[] = {{1, {50, 100}}, {2, {25, 50, 75, 100}}, {3, every}, {5, every}};
    for (const Case& c : cases) {
        // The gate counts from call to call. Without a reset, the count left by the previous speed
        // could shift the first drawn step away from call 25 or 50.
        ResetShowState();
        gSettings.value = c.speed;
        std::vector<int> drawn;
        for (int call = 1; call <= 100; ++call)
            if (SpeedGate()) drawn.push_back(call);
        EXPECT_EQ(drawn, c.drawnSteps) << "speed " << c.speed;
        EXPECT_LT(gShow.delayCount, 50);
    }
}

TEST_F(SharedOperations, CentringTruncatesTowardZero) {
    struct Case {
        int16_t screen, size, expected;
    };
    // Halves are cut toward zero: (640 - 101) / 2 = 269.5 gives 269, (640 - 641) / 2 = -0.5 gives
    // 0, and (480 - 1001) / 2 = -260.5 gives -260. Rounding down would give -1 and -261 for the
    // last two.
    const Case cases[] = {
        {640, 100, 270}, {640, 101, 269}, {640, 641, 0}, {480, 1001, -260}, {480, 480, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Centred(c.screen, c.size), c.expected) << c.screen << " " << c.size;
}

TEST_F(SharedOperations, HalfHeightSizeKeepsSmallPicturesAndHalvesLargeOnes) {
    struct Case {
        int16_t screenHeight, width, height, expectedWidth, expectedHeight;
    };
    // The limit is half the screen height, cut to whole rows, and the width shrinks by the same
    // ratio: 100 x 241 becomes 100 x 240 / 241 = 99.58, so 99.
    const Case cases[] = {
        {480, 100, 50, 100, 50},    // fits: own size
        {480, 300, 240, 300, 240},  // exactly half the screen
        {480, 1000, 600, 400, 240},
        {481, 100, 241, 99, 240},   // half of 481 is 240.5; 241 rows do not fit
        {480, 333, 1000, 79, 240},  // 0.24 x 333 = 79.92, truncated
    };
    for (const Case& c : cases) {
        gShell.screenHeight = c.screenHeight;
        gPicture.width = c.width;
        gPicture.height = c.height;
        int16_t width = -1, height = -1;
        HalfHeightSize(&width, &height);
        EXPECT_EQ(width, c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(height, c.expectedHeight) << c.width << "x" << c.height;
    }
}

}  // namespace
