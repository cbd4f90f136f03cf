#include "seat_input.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include "connection.h"
#include "api.h"
#include "keysym_keys.h"

namespace glim::display {

const wl_seat_listener SeatInput::kSeatListener = {
    on_capabilities,
    [](void*, wl_seat*, const char*) {},
};

const wl_pointer_listener SeatInput::kPointerListener = {
    on_pointer_enter,
    on_pointer_leave,
    on_pointer_motion,
    on_pointer_button,
    [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {},  // axis
    [](void*, wl_pointer*) {},                                  // frame
    [](void*, wl_pointer*, uint32_t) {},                        // axis source
    [](void*, wl_pointer*, uint32_t, uint32_t) {},              // axis stop
    on_pointer_axis_discrete,
    nullptr,                                                    // of a version we do not bind
};

const wl_keyboard_listener SeatInput::kKeyboardListener = {
    on_keymap,
    on_keyboard_enter,
    on_keyboard_leave,
    on_key,
    on_modifiers,
    [](void*, wl_keyboard*, int32_t, int32_t) {},  // repeat info: the programs need no repeat
};

void SeatInput::attach(wl_seat* seat) {
    seat_ = seat;
    xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    modifiers_ = {{XKB_MOD_NAME_SHIFT, VK_SHIFT}, {XKB_MOD_NAME_CTRL, VK_CONTROL}, {XKB_MOD_NAME_ALT, VK_MENU}};
    wl_seat_add_listener(seat_, &kSeatListener, this);
}

void SeatInput::release() {
    drop_pointer();
    drop_keyboard();
    if (seat_ && wl_seat_get_version(seat_) >= WL_SEAT_RELEASE_SINCE_VERSION) wl_seat_release(seat_);
    else if (seat_) wl_seat_destroy(seat_);
    if (cursor_surface_) wl_surface_destroy(cursor_surface_);
    if (cursor_theme_) wl_cursor_theme_destroy(cursor_theme_);
    if (key_state_) xkb_state_unref(key_state_);
    if (keymap_) xkb_keymap_unref(keymap_);
    if (xkb_) xkb_context_unref(xkb_);
    seat_ = nullptr;
    cursor_surface_ = nullptr;
    cursor_theme_ = nullptr;
    key_state_ = nullptr;
    keymap_ = nullptr;
    xkb_ = nullptr;
}

void SeatInput::on_capabilities(void* data, wl_seat* seat, uint32_t capabilities) {
    auto* self = static_cast<SeatInput*>(data);
    bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    if (pointer && !self->pointer_) {
        self->pointer_ = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(self->pointer_, &kPointerListener, self);
    } else if (!pointer && self->pointer_) {
        self->drop_pointer();
    }
    if (keyboard && !self->keyboard_) {
        self->keyboard_ = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(self->keyboard_, &kKeyboardListener, self);
    } else if (!keyboard && self->keyboard_) {
        self->drop_keyboard();
        if (self->keyboard_gone) self->keyboard_gone();
    }
}

// Release came with version 3 of the seat; before it the proxy is only destroyed.
void SeatInput::drop_pointer() {
    if (!pointer_) return;
    if (wl_pointer_get_version(pointer_) >= WL_POINTER_RELEASE_SINCE_VERSION) wl_pointer_release(pointer_);
    else wl_pointer_destroy(pointer_);
    pointer_ = nullptr;
    pointer_over_ = nullptr;
}

void SeatInput::drop_keyboard() {
    if (!keyboard_) return;
    if (wl_keyboard_get_version(keyboard_) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) wl_keyboard_release(keyboard_);
    else wl_keyboard_destroy(keyboard_);
    keyboard_ = nullptr;
    held_on_entering_.clear();
}

void SeatInput::show_cursor(bool shown) {
    if (shown == cursor_shown_) return;
    cursor_shown_ = shown;
    apply_cursor();
}

void SeatInput::apply_cursor() {
    if (!pointer_ || !pointer_over_) return;
    if (!cursor_shown_) {
        wl_pointer_set_cursor(pointer_, enter_serial_, nullptr, 0, 0);
        return;
    }
    if (!cursor_theme_) cursor_theme_ = wl_cursor_theme_load(nullptr, 24, connection_.shm());
    wl_cursor* arrow = cursor_theme_ ? wl_cursor_theme_get_cursor(cursor_theme_, "left_ptr") : nullptr;
    if (!arrow || arrow->image_count == 0) return;  // the compositor's own cursor stays
    wl_cursor_image* image = arrow->images[0];
    wl_buffer* buffer = wl_cursor_image_get_buffer(image);
    if (!buffer) return;
    if (!cursor_surface_) cursor_surface_ = wl_compositor_create_surface(connection_.compositor());
    wl_surface_attach(cursor_surface_, buffer, 0, 0);
    wl_surface_damage_buffer(cursor_surface_, 0, 0, static_cast<int32_t>(image->width), static_cast<int32_t>(image->height));
    wl_surface_commit(cursor_surface_);
    wl_pointer_set_cursor(pointer_, enter_serial_, cursor_surface_, static_cast<int32_t>(image->hotspot_x),
                          static_cast<int32_t>(image->hotspot_y));
}

void SeatInput::push_pointer(InputEvent::Type type, MouseButton button) {
    InputEvent event{type};
    if (!pointer_over_ || !place_(pointer_over_, pointer_x_, pointer_y_, event.x, event.y)) return;
    event.button = button;
    events_.push_back(event);
}

void SeatInput::on_pointer_enter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    auto* self = static_cast<SeatInput*>(data);
    int ignored_x, ignored_y;
    if (!surface || !self->place_(surface, 0, 0, ignored_x, ignored_y)) return;  // a cursor surface, say
    self->pointer_over_ = surface;
    self->enter_serial_ = serial;
    self->pointer_x_ = wl_fixed_to_double(x);
    self->pointer_y_ = wl_fixed_to_double(y);
    self->apply_cursor();
    // (Wayland tells no client where the pointer stands elsewhere.)
    if (self->entering_moves && self->entering_moves(surface)) self->push_pointer(InputEvent::Type::MouseMove);
}

void SeatInput::on_pointer_leave(void* data, wl_pointer*, uint32_t, wl_surface* surface) {
    auto* self = static_cast<SeatInput*>(data);
    if (surface == self->pointer_over_) self->pointer_over_ = nullptr;
}

void SeatInput::on_pointer_motion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    auto* self = static_cast<SeatInput*>(data);
    self->pointer_x_ = wl_fixed_to_double(x);
    self->pointer_y_ = wl_fixed_to_double(y);
    self->push_pointer(InputEvent::Type::MouseMove);
}

void SeatInput::on_pointer_button(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state) {
    auto* self = static_cast<SeatInput*>(data);
    MouseButton which;
    if (button == BTN_LEFT) which = MouseButton::Left;
    else if (button == BTN_RIGHT) which = MouseButton::Right;
    else if (button == BTN_MIDDLE) which = MouseButton::Middle;
    else return;
    self->push_pointer(state == WL_POINTER_BUTTON_STATE_PRESSED ? InputEvent::Type::ButtonDown : InputEvent::Type::ButtonUp,
                       which);
}

// A mouse wheel's notches (seat version 5 tells them); positive is towards the user there.
void SeatInput::on_pointer_axis_discrete(void* data, wl_pointer*, uint32_t axis, int32_t discrete) {
    auto* self = static_cast<SeatInput*>(data);
    if (axis != WL_POINTER_AXIS_VERTICAL_SCROLL || discrete == 0 || !self->pointer_over_) return;
    InputEvent event{InputEvent::Type::Wheel};
    event.notches = -discrete;
    self->events_.push_back(event);
}

void SeatInput::on_keymap(void* data, wl_keyboard*, uint32_t format, int fd, uint32_t size) {
    auto* self = static_cast<SeatInput*>(data);
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || !self->xkb_) {
        close(fd);
        return;
    }
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED) return;
    xkb_keymap* keymap = xkb_keymap_new_from_string(self->xkb_, static_cast<const char*>(text),
                                                    XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    if (!keymap) return;
    if (self->key_state_) xkb_state_unref(self->key_state_);
    if (self->keymap_) xkb_keymap_unref(self->keymap_);
    self->keymap_ = keymap;
    self->key_state_ = xkb_state_new(keymap);
}

// The keys already down when the keyboard comes were pressed for something else (the Return
// that started the program in a terminal, the Escape that closed another window of ours):
// only their release is heard of, and that is not passed on either.
void SeatInput::on_keyboard_enter(void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array* keys) {
    auto* self = static_cast<SeatInput*>(data);
    if (surface && self->keyboard_entered) self->keyboard_entered(surface);
    const auto* pressed = static_cast<const uint32_t*>(keys->data);
    self->held_on_entering_.assign(pressed, pressed + keys->size / sizeof(uint32_t));
}

void SeatInput::on_keyboard_leave(void* data, wl_keyboard*, uint32_t, wl_surface* surface) {
    auto* self = static_cast<SeatInput*>(data);
    if (surface && self->keyboard_left) self->keyboard_left(surface);
}

void SeatInput::on_key(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
    auto* self = static_cast<SeatInput*>(data);
    if (std::erase(self->held_on_entering_, key) && state != WL_KEYBOARD_KEY_STATE_PRESSED) return;
    if (!self->key_state_) return;
    // Evdev codes are 8 below XKB's. The key's first level names it, whatever the modifiers.
    xkb_keycode_t code = key + 8;
    xkb_layout_index_t layout = xkb_state_key_get_layout(self->key_state_, code);
    const xkb_keysym_t* symbols = nullptr;
    if (xkb_keymap_key_get_syms_by_level(self->keymap_, code, layout == XKB_LAYOUT_INVALID ? 0 : layout, 0,
                                         &symbols) < 1)
        return;
    int virtual_key = virtual_key_of_keysym(symbols[0]);
    if (!virtual_key) return;
    for (ModifierKey& modifier : self->modifiers_)
        if (modifier.virtual_key == virtual_key) modifier.down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
    InputEvent event{state == WL_KEYBOARD_KEY_STATE_PRESSED ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp};
    event.key = virtual_key;
    self->events_.push_back(event);
}

void SeatInput::on_modifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                             uint32_t group) {
    auto* self = static_cast<SeatInput*>(data);
    if (!self->key_state_) return;
    xkb_state_update_mask(self->key_state_, depressed, latched, locked, 0, 0, group);
    // A virtual keyboard may hold a modifier down by saying so here alone, with no key for it.
    for (ModifierKey& modifier : self->modifiers_) {
        bool down = xkb_state_mod_name_is_active(self->key_state_, modifier.name, XKB_STATE_MODS_DEPRESSED) > 0;
        if (down == modifier.down) continue;
        modifier.down = down;
        InputEvent event{down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp};
        event.key = modifier.virtual_key;
        self->events_.push_back(event);
    }
}

}  // namespace glim::display
