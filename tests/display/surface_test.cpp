// Surface storage: every new surface reads as zeros, small or big, also where the same
// surface held other pixels before; a size out of reach leaves it empty instead of throwing.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>

#include "display/surface.h"

namespace {

using glim::display::Surface;

TEST(Surface, NewPixelsAreZeroAlsoWhereOtherPixelsWere) {
    for (int side : {16, 2000}) {  // below and above the size that is mapped on its own
        Surface surface;
        ASSERT_TRUE(surface.allocate(side, side, 24)) << side;
        EXPECT_TRUE(std::all_of(surface.pixels.begin(), surface.pixels.end(), [](uint8_t b) { return b == 0; }));
        std::fill(surface.pixels.begin(), surface.pixels.end(), uint8_t{0xA5});
        ASSERT_TRUE(surface.allocate(side, side / 2, 24));
        EXPECT_EQ(surface.pixels.size(), size_t(side) * (side / 2) * 4);
        EXPECT_TRUE(std::all_of(surface.pixels.begin(), surface.pixels.end(), [](uint8_t b) { return b == 0; }))
            << side << " x " << side / 2 << " after the bigger one";
    }
}

TEST(Surface, TooBigForTheAddressSpaceLeavesItEmpty) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit";
#endif
    rlimit former{};
    getrlimit(RLIMIT_AS, &former);
    rlimit tight = former;
    tight.rlim_cur = rlim_t{1} << 30;
    if (former.rlim_max != RLIM_INFINITY && former.rlim_max < tight.rlim_cur) tight.rlim_cur = former.rlim_max;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    Surface surface;
    bool made = surface.allocate(30000, 30000, 24);  // 3.6 GB
    setrlimit(RLIMIT_AS, &former);
    EXPECT_FALSE(made);
    EXPECT_TRUE(surface.empty());
    EXPECT_TRUE(surface.pixels.empty());
}

}  // namespace
