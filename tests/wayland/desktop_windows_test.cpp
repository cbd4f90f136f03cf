// What a window of ours on a Wayland desktop leaves alone: the parts of an area that the
// windows above it cover. The pieces cover the rest exactly once.
#include <gtest/gtest.h>

#include <vector>

#include "display/area_pieces.h"

namespace {

using glim::display::Area;

// How many of `pieces` hold each pixel of `bounds`.
std::vector<int> Coverage(const std::vector<Area>& pieces, const Area& bounds) {
    std::vector<int> count(static_cast<size_t>(bounds.width()) * bounds.height());
    for (const Area& p : pieces)
        for (int y = p.top; y < p.bottom; ++y)
            for (int x = p.left; x < p.right; ++x) ++count[static_cast<size_t>(y - bounds.top) * bounds.width() + x - bounds.left];
    return count;
}

TEST(WaylandDesktopWindows, UncoveredPiecesHoldEveryPixelNoHoleCoversOnce) {
    const Area area{10, 10, 30, 25};
    const Area bounds{0, 0, 40, 40};
    struct Case {
        const char* name;
        std::vector<Area> holes;
    };
    for (const Case& c : std::vector<Case>{
             {"no hole", {}},
             {"a hole beside it", {{30, 10, 40, 25}}},
             {"a hole inside", {{15, 12, 20, 20}}},
             {"a hole over a corner", {{0, 0, 12, 12}}},
             {"a hole across it", {{0, 15, 40, 18}}},
             {"two holes that overlap", {{12, 12, 22, 22}, {18, 8, 28, 20}}},
             {"a hole over all of it", {{5, 5, 35, 35}}},
         }) {
        std::vector<Area> pieces = glim::display::uncovered(area, c.holes);
        std::vector<int> count = Coverage(pieces, bounds);
        int wrong = 0;
        for (int y = bounds.top; y < bounds.bottom; ++y)
            for (int x = bounds.left; x < bounds.right; ++x) {
                bool in_area = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
                bool in_hole = false;
                for (const Area& h : c.holes) in_hole |= x >= h.left && x < h.right && y >= h.top && y < h.bottom;
                wrong += count[static_cast<size_t>(y) * bounds.width() + x] != (in_area && !in_hole ? 1 : 0);
            }
        EXPECT_EQ(wrong, 0) << c.name;
        for (const Area& p : pieces) EXPECT_FALSE(p.empty()) << c.name;
    }
}

}  // namespace
