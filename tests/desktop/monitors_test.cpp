// The show's monitor is the primary one wherever the server lists it, else the first listed.
#include <gtest/gtest.h>

#include <vector>

#include "display/x11/monitors.h"

namespace {

using glim::display::ListedMonitor;
using glim::display::MonitorArea;

constexpr MonitorArea kLeft{0, 0, 800, 600}, kRight{800, 0, 800, 600}, kEmpty{0, 0, 0, 600};

TEST(Monitors, ThePrimaryComesFirstWhereverItIsListedAndEmptyOnesAreLeftOut) {
    struct Case {
        std::vector<ListedMonitor> listed;
        std::vector<MonitorArea> ordered;
    } cases[] = {
        {{{kLeft, true}, {kRight, false}}, {kLeft, kRight}},
        {{{kRight, false}, {kLeft, true}}, {kLeft, kRight}},
        {{{kRight, false}, {kLeft, false}}, {kRight, kLeft}},
        {{{kEmpty, true}, {kRight, false}}, {kRight}},
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(glim::display::primary_first(c.listed), c.ordered);
}

}  // namespace
