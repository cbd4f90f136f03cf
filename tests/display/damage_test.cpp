// The damage list: what meets is merged, what lies apart stays apart, the screen's edge cuts,
// and many pieces become one box.
#include <gtest/gtest.h>

#include <vector>

#include "display/damage.h"

namespace {

using glim::display::Area;
using glim::display::Damage;

TEST(Damage, MergesWhatMeetsKeepsWhatLiesApartAndCutsToTheScreen) {
    const Area screen{0, 0, 100, 80};
    struct Case {
        const char* name;
        std::vector<Area> added;
        std::vector<Area> expected;
    };
    const Case cases[] = {
        {"one area", {{10, 10, 20, 20}}, {{10, 10, 20, 20}}},
        {"apart", {{0, 0, 10, 10}, {50, 50, 60, 60}}, {{0, 0, 10, 10}, {50, 50, 60, 60}}},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 15, 15}}},
        {"touching edges", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
        {"touching top to bottom", {{0, 0, 10, 10}, {0, 10, 10, 20}}, {{0, 0, 10, 20}}},
        {"touching bottom to top", {{0, 10, 10, 20}, {0, 0, 10, 10}}, {{0, 0, 10, 20}}},
        {"inside another", {{0, 0, 50, 50}, {10, 10, 20, 20}}, {{0, 0, 50, 50}}},
        {"joining two earlier ones", {{0, 0, 10, 10}, {30, 0, 40, 10}, {5, 0, 35, 10}}, {{0, 0, 40, 10}}},
        {"a merge that then reaches one looked at before",
         {{20, 20, 30, 30}, {0, 0, 25, 10}, {5, 5, 12, 21}},
         {{0, 0, 30, 30}}},
        {"cut at the edge", {{-5, 70, 10, 90}}, {{0, 70, 10, 80}}},
        {"wholly outside", {{100, 0, 120, 10}, {0, -10, 10, 0}}, {}},
        {"empty", {{10, 10, 10, 20}}, {}},
    };
    for (const Case& c : cases) {
        Damage damage;
        for (const Area& a : c.added) damage.add(a, screen);
        EXPECT_EQ(damage.areas(), c.expected) << c.name;
    }
}

TEST(Damage, ManySmallPiecesBecomeOneBox) {
    Damage damage;
    const Area screen{0, 0, 1000, 1000};
    // Adds one piece more than the limit. The pieces are 5 wide and at least 20 apart, so none
    // meet and only their number forces the single box.
    for (int i = 0; i <= static_cast<int>(Damage::kMostAreas); ++i) damage.add(Area{i * 20, i * 30, i * 20 + 5, i * 30 + 5}, screen);
    int last = static_cast<int>(Damage::kMostAreas);
    EXPECT_EQ(damage.areas(), (std::vector<Area>{{0, 0, last * 20 + 5, last * 30 + 5}}));
    damage.clear();
    EXPECT_TRUE(damage.empty());
}

}  // namespace
