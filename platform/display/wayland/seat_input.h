// The seat's pointer and keyboard as our input events: motion and buttons at screen points
// (each surface says where its points lie on the screen), keys through xkbcommon as virtual
// keys. The pointer is hidden over our surfaces unless asked to show, with the cursor theme's
// arrow when there is one.
#pragma once

#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <deque>
#include <functional>
#include <vector>

#include "display/input_event.h"

namespace glim::display {

class Connection;

class SeatInput {
public:
    // Where a point of one of our surfaces (in its own coordinates) lies on the screen;
    // false for a surface that is not ours.
    using PlaceOnScreen = std::function<bool(wl_surface* surface, double x, double y, int& screen_x, int& screen_y)>;

    SeatInput(Connection& connection, std::deque<InputEvent>& events, PlaceOnScreen place)
        : connection_(connection), events_(events), place_(std::move(place)) {}
    ~SeatInput() { release(); }
    SeatInput(const SeatInput&) = delete;
    SeatInput& operator=(const SeatInput&) = delete;

    void attach(wl_seat* seat);
    void release();
    void show_cursor(bool shown);

    // Whether the pointer coming to one of our surfaces (as to a window that appears under
    // it) counts as its moving there: for dialogs, so that the first click on a list dropped
    // under the pointer chooses; not for the show, which a resting pointer must not end.
    std::function<bool(wl_surface* surface)> entering_moves;

    // The keyboard's focus came to one of our surfaces, or left it.
    std::function<void(wl_surface* surface)> keyboard_entered;
    std::function<void(wl_surface* surface)> keyboard_left;
    // The seat has no keyboard any more (it leaves the surface it was on first).
    std::function<void()> keyboard_gone;

    // The protocol's listeners.
    static void on_capabilities(void* data, wl_seat* seat, uint32_t capabilities);
    static void on_pointer_enter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
    static void on_pointer_leave(void* data, wl_pointer*, uint32_t serial, wl_surface* surface);
    static void on_pointer_motion(void* data, wl_pointer*, uint32_t time, wl_fixed_t x, wl_fixed_t y);
    static void on_pointer_button(void* data, wl_pointer*, uint32_t serial, uint32_t time, uint32_t button, uint32_t state);
    static void on_pointer_axis_discrete(void* data, wl_pointer*, uint32_t axis, int32_t discrete);
    static void on_keymap(void* data, wl_keyboard*, uint32_t format, int fd, uint32_t size);
    static void on_keyboard_enter(void* data, wl_keyboard* keyboard, uint32_t serial, wl_surface*, wl_array* keys);
    static void on_keyboard_leave(void* data, wl_keyboard*, uint32_t serial, wl_surface* surface);
    static void on_key(void* data, wl_keyboard*, uint32_t serial, uint32_t time, uint32_t key, uint32_t state);
    static void on_modifiers(void* data, wl_keyboard*, uint32_t serial, uint32_t depressed, uint32_t latched,
                             uint32_t locked, uint32_t group);
    static const wl_seat_listener kSeatListener;
    static const wl_pointer_listener kPointerListener;
    static const wl_keyboard_listener kKeyboardListener;

private:
    void drop_pointer();
    void drop_keyboard();
    void apply_cursor();
    void push_pointer(InputEvent::Type type, MouseButton button = MouseButton::Left);

    Connection& connection_;
    std::deque<InputEvent>& events_;
    PlaceOnScreen place_;

    wl_seat* seat_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    wl_surface* pointer_over_ = nullptr;  // ours, while the pointer is over it
    uint32_t enter_serial_ = 0;
    double pointer_x_ = 0, pointer_y_ = 0;
    bool cursor_shown_ = true;
    wl_cursor_theme* cursor_theme_ = nullptr;
    wl_surface* cursor_surface_ = nullptr;

    xkb_context* xkb_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* key_state_ = nullptr;
    std::vector<uint32_t> held_on_entering_;  // evdev codes down when the keyboard came: not ours
    // The modifiers: as the program last heard of them, by key or by the modifier state,
    // and as that state last said.
    struct ModifierKey {
        const char* name;
        int virtual_key;
        bool down = false;
        bool active = false;
    };
    std::vector<ModifierKey> modifiers_;
};

}  // namespace glim::display
