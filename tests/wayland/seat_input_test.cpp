// The seat's pointer as our input, fed the compositor's events by hand: the pointer coming
// to a dialog's surface without moving (a list dropped under it) is the pointer moving
// there, so that the first click chooses at that place; coming to the show's is not, since
// a resting pointer must not end the show.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <deque>

#include "display/wayland/connection.h"
#include "display/wayland/seat_input.h"

namespace {

using glim::display::InputEvent;

TEST(WaylandSeatInput, ThePointerComingToADialogMovesItThereButComingToTheShowDoesNot) {
    glim::display::Connection connection;  // never connected: nothing here reaches a compositor
    std::deque<InputEvent> events;
    int dialog_tag = 0, show_tag = 0;
    auto* dialog = reinterpret_cast<wl_surface*>(&dialog_tag);
    auto* show = reinterpret_cast<wl_surface*>(&show_tag);
    glim::display::SeatInput input(connection, events, [&](wl_surface* s, double x, double y, int& sx, int& sy) {
        sx = 100 + static_cast<int>(x);
        sy = 50 + static_cast<int>(y);
        return s == dialog || s == show;
    });
    input.entering_moves = [&](wl_surface* s) { return s == dialog; };

    glim::display::SeatInput::on_pointer_enter(&input, nullptr, 1, show, wl_fixed_from_int(3), wl_fixed_from_int(4));
    EXPECT_TRUE(events.empty()) << "coming to the show moved the pointer";
    glim::display::SeatInput::on_pointer_leave(&input, nullptr, 2, show);

    glim::display::SeatInput::on_pointer_enter(&input, nullptr, 3, dialog, wl_fixed_from_int(30), wl_fixed_from_int(40));
    glim::display::SeatInput::on_pointer_button(&input, nullptr, 4, 0, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEvent::Type::MouseMove);
    EXPECT_EQ(events[1].type, InputEvent::Type::ButtonDown);
    for (const InputEvent& e : events) {
        EXPECT_EQ(e.x, 130);
        EXPECT_EQ(e.y, 90);
    }
}

}  // namespace
