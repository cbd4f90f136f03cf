#include <gtest/gtest.h>

#include "platform/api.h"
#include "platform/core/clock.h"

TEST(ClockAndRandom, FollowThePlatformClockAndTheClassicGenerator) {
    glim::core::use_virtual_clock(5000, 1'234'567'890);
    EXPECT_EQ(GetTickCount(), 5000u);
    glim::core::tick_virtual(25);
    EXPECT_EQ(GetTickCount(), 5025u);
    EXPECT_EQ(TimeOfDaySeconds(), 1'234'567'895L);  // the epoch stands at tick 0

    // The sequence every C library with this generator gives for seed 1.
    srand15(1);
    for (int expected : {16838, 5758, 10113, 17515, 31051}) EXPECT_EQ(rand15(), expected);
    srand15(0xFFFF);
    int first = rand15();
    srand15(0xFFFF);
    EXPECT_EQ(rand15(), first);
    for (int i = 0; i < 1000; ++i) {
        int value = rand15();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
    }
    glim::core::use_real_clock();
}
