// The desktop's focus as activation: a window gaining it is activated; the focus leaving one
// of ours deactivates the program's active window, only once the batch of news ends with no
// window of ours gaining it, and not when the keyboard itself went.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "display/desktop_focus.h"

namespace {

using glim::display::DesktopFocus;
using glim::display::InputEvent;

TEST(DesktopFocus, TheFocusGoneToAnotherProgramDeactivatesTheActiveWindow) {
    struct Case {
        const char* name;
        uint16_t active;
        std::function<void(DesktopFocus&)> news;
        uint16_t deactivated;  // 0: none
    };
    const std::vector<Case> cases = {
        {"gone to another program", 5, [](DesktopFocus& f) { f.lost(5); }, 5},
        {"moved to another window of ours", 5, [](DesktopFocus& f) { f.lost(5); f.gained(6); }, 0},
        {"gone from the backdrop below the active dialog", 6, [](DesktopFocus& f) { f.lost(5); }, 6},
        {"nothing active", 0, [](DesktopFocus& f) { f.lost(5); }, 0},
        {"the keyboard unplugged", 5, [](DesktopFocus& f) { f.lost(5); f.keyboard_gone(); }, 0},
        {"back in it", 5, [](DesktopFocus& f) { f.lost(5); f.gained(5); }, 0},
    };
    for (const Case& c : cases) {
        DesktopFocus focus;
        focus.set_active(c.active);
        c.news(focus);
        std::optional<InputEvent> settled = focus.settled();
        if (!c.deactivated) {
            EXPECT_FALSE(settled) << c.name;
            continue;
        }
        ASSERT_TRUE(settled) << c.name;
        EXPECT_EQ(settled->type, InputEvent::Type::Deactivated) << c.name;
        EXPECT_EQ(settled->window, c.deactivated) << c.name;
        EXPECT_FALSE(focus.settled()) << c.name << ": a loss counts once";
    }
}

TEST(DesktopFocus, AWindowGainingTheFocusIsActivated) {
    DesktopFocus focus;
    InputEvent activated = focus.gained(7);
    EXPECT_EQ(activated.type, InputEvent::Type::Activated);
    EXPECT_EQ(activated.window, 7);
}

}  // namespace
