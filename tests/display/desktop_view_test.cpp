// What a desktop window shows of the screen for what the program's windows cover.
#include <gtest/gtest.h>

#include "display/desktop_view.h"

using glim::display::Area;

TEST(DesktopView, ShowsTheWholeScreenUnlessWindowsCoverOnlyPartOfIt) {
    struct Case {
        Area covered, view;
    } cases[] = {
        {{0, 0, 0, 0}, {0, 0, 1024, 768}},              // nothing up yet
        {{0, 0, 1024, 768}, {0, 0, 1024, 768}},          // the show
        {{-5, -5, 2000, 900}, {0, 0, 1024, 768}},        // more than the screen
        {{237, 252, 787, 516}, {237, 252, 787, 516}},    // a dialog
        {{900, 700, 1200, 800}, {900, 700, 1024, 768}},  // a dialog partly off the screen
        {{1100, 800, 1200, 900}, {0, 0, 1024, 768}},     // one wholly off it
    };
    for (const Case& c : cases) {
        Area view = glim::display::desktop_view(c.covered, 1024, 768);
        EXPECT_EQ(view, c.view) << c.covered.left << "," << c.covered.top << " " << c.covered.right << ","
                                << c.covered.bottom;
    }
}
