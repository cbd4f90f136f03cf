#include "input.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/clock.h"
#include "cursor.h"
#include "desktop_windows.h"
#include "display/platform_start.h"
#include "display/screen.h"
#include "message_queue.h"
#include "window.h"

namespace glim::user {

namespace {

constexpr uint32_t kDoubleClickTime = 500;
constexpr int kDoubleClickDistance = 4;

struct InputState {
    std::array<uint8_t, 256> keys{};  // bit 0x80 down, bit 0x01 toggled
    int x = 0, y = 0;
    // The last press, for double clicks.
    HWND last_press_window = 0;
    display::MouseButton last_button = display::MouseButton::Left;
    uint32_t last_press_time = 0;
    int last_press_x = -100, last_press_y = -100;
    bool last_press_valid = false;
};

InputState& state() {
    static InputState s;
    return s;
}

POINT point(int x, int y) { return POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

// The key bits after `event`, for the one key it changes.
uint8_t key_bits_after(const display::InputEvent& event) {
    uint8_t bits = state().keys[event.key & 0xFF];
    bool down = event.type == display::InputEvent::Type::KeyDown;
    if (down) {
        // The toggle bit flips only when the key goes from up to down, so auto-repeat leaves it
        // alone. From 0x00 a press gives 0x81, a repeat stays 0x81, the release gives 0x01 and the
        // next press 0x80.
        if (!(bits & 0x80)) bits ^= 0x01;
        return bits | 0x80;
    }
    return bits & ~0x80;
}

// The table does not yet include the event being resolved, so for that key the event itself
// answers. Pressing Alt therefore already counts as Alt down and gives WM_SYSKEYDOWN, while
// releasing it gives WM_KEYUP.
bool down_after(const display::InputEvent& event, int key) {
    if ((event.key & 0xFF) == key) return event.type == display::InputEvent::Type::KeyDown;
    return (state().keys[key] & 0x80) != 0;
}

bool resolve_key(const RawInput& input, MSG& out) {
    const display::InputEvent& e = input.event;
    int key = e.key & 0xFF;
    bool down = e.type == display::InputEvent::Type::KeyDown;
    bool was_down = (state().keys[key] & 0x80) != 0;
    // Keys go to the active window when nothing has the focus. If the target is disabled, the
    // event yields no message.
    HWND target = GetFocus();
    if (!target) target = GetActiveWindow();
    Window* w = find_window(target);
    if (!w || !is_really_enabled(*w)) return false;
    bool alt = down_after(e, VK_MENU);
    bool control = down_after(e, VK_CONTROL);
    // Ctrl held together with Alt, the pair AltGr stands for on many keyboards, makes the key an
    // ordinary one again.
    bool system = (alt && !control) || key == VK_F1 + 9;  // F10 is the menu key
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    LPARAM lParam = 1;  // repeat count
    // Bit 29 says Alt is down, bit 30 that the key was down before, bit 31 that it is being
    // released. Without Alt, a first press gives 1, a repeat 0x40000001 and a release 0xC0000001.
    if (alt) lParam |= 1 << 29;
    if (was_down) lParam |= 1 << 30;
    if (!down) lParam |= static_cast<LPARAM>(0xC0000000u);
    out = MSG{target, message, static_cast<WPARAM>(key), lParam, input.time, input.cursor};
    return true;
}

// The MK_* bits, with `button` (a VK_*BUTTON, or 0) taken as `button_down`.
WPARAM mouse_key_state(int button = 0, bool button_down = false) {
    InputState& s = state();
    // The button of the current event is not in the table yet, so its state comes from the caller:
    // WM_LBUTTONDOWN carries MK_LBUTTON and WM_LBUTTONUP does not.
    auto held = [&](int key) { return key == button ? button_down : (s.keys[key] & 0x80) != 0; };
    WPARAM state_bits = 0;
    if (held(VK_LBUTTON)) state_bits |= MK_LBUTTON;
    if (held(VK_RBUTTON)) state_bits |= MK_RBUTTON;
    if (held(VK_MBUTTON)) state_bits |= MK_MBUTTON;
    if (s.keys[VK_SHIFT] & 0x80) state_bits |= MK_SHIFT;
    if (s.keys[VK_CONTROL] & 0x80) state_bits |= MK_CONTROL;
    return state_bits;
}

HWND mouse_target(int x, int y) {
    if (HWND capture = GetCapture(); capture && find_window(capture)) return capture;
    // A point off the screen lies on another monitor, which shows nothing but the cover of
    // the window at the screen's nearest edge: the move is that window's.
    x = std::clamp(x, 0, display::screen().width() - 1);
    y = std::clamp(y, 0, display::screen().height() - 1);
    HWND under = window_at(x, y, true);
    if (under == desktop_window()) return 0;
    Window* w = find_window(under);
    if (!w || !is_really_enabled(*w)) return 0;
    // Outside the client area (the frame and caption) there is no client message.
    if (!client_rect_on_screen(*w).contains(x, y)) return 0;
    return under;
}

bool mouse_message(const RawInput& input, UINT message, WPARAM key_state, MSG& out) {
    const display::InputEvent& e = input.event;
    HWND target = mouse_target(e.x, e.y);
    Window* w = find_window(target);
    if (!w) return false;
    Rect client = client_rect_on_screen(*w);
    // Client coordinates can be negative under capture: with the client area starting at 100, a
    // pointer at 90 gives -10. The point stored in the MSG stays in screen coordinates.
    LPARAM where = MAKELPARAM(static_cast<int16_t>(e.x - client.left),
                              static_cast<int16_t>(e.y - client.top));
    out = MSG{target, message, key_state, where, input.time, point(e.x, e.y)};
    return true;
}

int button_key(display::MouseButton button) {
    switch (button) {
    case display::MouseButton::Right: return VK_RBUTTON;
    case display::MouseButton::Middle: return VK_MBUTTON;
    default: return VK_LBUTTON;
    }
}

UINT button_message(display::MouseButton button, int kind) {  // 0 down, 1 up, 2 double
    UINT base = button == display::MouseButton::Left    ? WM_LBUTTONDOWN
                : button == display::MouseButton::Right ? WM_RBUTTONDOWN
                                                        : WM_MBUTTONDOWN;
    // Relies on the down, up and double-click messages of a button being consecutive, as in
    // 0x0201, 0x0202 and 0x0203 for the left one.
    return base + kind;
}

bool resolve_button(const RawInput& input, MSG& out) {
    using Type = display::InputEvent::Type;
    InputState& s = state();
    const display::InputEvent& e = input.event;
    bool down = e.type != Type::ButtonUp;
    int key = button_key(e.button);
    WPARAM key_state = mouse_key_state(key, down);
    if (!down) return mouse_message(input, button_message(e.button, 1), key_state, out);
    if (!mouse_message(input, button_message(e.button, 0), key_state, out)) return false;
    // Both limits are inclusive. After a press at (100, 50) at 1000 ms, the same button at (103,
    // 54) at 1500 ms makes a double click; at x 105 or at 1501 ms it is a new single press.
    bool near = std::abs(e.x - s.last_press_x) <= kDoubleClickDistance &&
                std::abs(e.y - s.last_press_y) <= kDoubleClickDistance;
    bool is_double = s.last_press_valid && s.last_press_window == out.hwnd &&
                     s.last_button == e.button && near &&
                     input.time - s.last_press_time <= kDoubleClickTime;
    Window* w = find_window(out.hwnd);
    // A window whose class lacks CS_DBLCLKS gets a second ordinary press instead, even if the
    // display itself reported a double click.
    bool wants_double = w->window_class && (w->window_class->style & CS_DBLCLKS);
    if ((is_double || e.type == Type::DoubleClick) && wants_double)
        out.message = button_message(e.button, 2);
    return true;
}

bool take_button(const RawInput& input, const MSG* msg) {
    InputState& s = state();
    const display::InputEvent& e = input.event;
    bool down = e.type != display::InputEvent::Type::ButtonUp;
    int key = button_key(e.button);
    // Recorded even when no window gets the message; otherwise a button released over a disabled
    // window would seem held for good.
    if (down) s.keys[key] |= 0x80;
    else s.keys[key] &= ~0x80;
    if (!msg) return false;
    if (!down) return find_window(msg->hwnd) != nullptr;
    HWND target = msg->hwnd;
    HWND top = top_level_of(target);
    // The press activates its window here, ahead of the message itself. While the mouse is
    // captured, activation stays as it is.
    if (top && top != GetActiveWindow() && !GetCapture()) SetActiveWindow(top);
    // Activation sends messages, and a handler may have destroyed the target.
    if (!find_window(target)) return false;
    if (msg->message == button_message(e.button, 2)) {
        // A double click uses up the record, so a quick third press counts as single and only a
        // fourth can be double again.
        s.last_press_valid = false;
    } else {
        s.last_press_valid = true;
        s.last_press_window = target;
        s.last_button = e.button;
        s.last_press_time = input.time;
        s.last_press_x = e.x;
        s.last_press_y = e.y;
    }
    return true;
}

void deliver_syscommand(uint16_t command, HWND window = 0) {
    if (window) {
        // The desktop's close button of one window; a window disabled behind its modal
        // dialog has no close button to press on Windows.
        Window* w = find_window(window);
        if (w && !w->is_child() && is_really_enabled(*w))
            post_stamped(window, WM_SYSCOMMAND, command, 0, point(state().x, state().y));
        return;
    }
    HWND target = top_level_of(GetActiveWindow());
    if (!target) {
        // No active window: the topmost visible one, as the screen-saver machinery finds it.
        for (HWND h : top_level_windows()) {
            Window* w = find_window(h);
            if (w && w->visible_flag()) {
                target = h;
                break;
            }
        }
    }
    if (target) post_stamped(target, WM_SYSCOMMAND, command, 0, point(state().x, state().y));
}

}  // namespace

void deliver_input(const display::InputEvent& event) {
    using Type = display::InputEvent::Type;
    InputState& s = state();
    auto queue = [&s](const display::InputEvent& e) {
        queue_input(RawInput{e, core::clock().now_ms(), point(s.x, s.y)});
    };
    switch (event.type) {
    case Type::KeyDown:
    case Type::KeyUp: queue(event); break;
    case Type::MouseMove:
        s.x = event.x;
        s.y = event.y;
        queue(event);
        break;
    case Type::ButtonDown:
    case Type::DoubleClick:
    case Type::ButtonUp:
        if (s.x != event.x || s.y != event.y) {
            s.x = event.x;
            s.y = event.y;
            display::InputEvent move{Type::MouseMove};
            move.x = event.x;
            move.y = event.y;
            queue(move);
        }
        queue(event);
        break;
    case Type::Wheel: {
        display::InputEvent at = event;
        at.x = s.x;
        at.y = s.y;
        queue(at);
        break;
    }
    case Type::CloseRequest: deliver_syscommand(SC_CLOSE, event.window); break;
    case Type::Moved: desktop_moved(event.window, event.x, event.y); break;
    case Type::Activated: desktop_activated(event.window); break;
    case Type::Deactivated: desktop_deactivated(event.window); break;
    case Type::SysCommand: deliver_syscommand(event.command); break;
    case Type::End: display::exit_platform(124); break;
    }
}

bool resolve_input(const RawInput& input, MSG& out) {
    using Type = display::InputEvent::Type;
    switch (input.event.type) {
    case Type::KeyDown:
    case Type::KeyUp: return resolve_key(input, out);
    case Type::MouseMove: return mouse_message(input, WM_MOUSEMOVE, mouse_key_state(), out);
    case Type::ButtonDown:
    case Type::DoubleClick:
    case Type::ButtonUp: return resolve_button(input, out);
    case Type::Wheel:
        return mouse_message(input, kMouseWheel, static_cast<WPARAM>(static_cast<int16_t>(input.event.notches)), out);
    default: return false;
    }
}

// A null msg means the event resolved to no window; key and button state is still updated. The
// result tells whether a window is left to receive the message.
bool take_input(const RawInput& input, const MSG* msg) {
    using Type = display::InputEvent::Type;
    Type type = input.event.type;
    bool mouse = type == Type::MouseMove || type == Type::ButtonDown ||
                 type == Type::DoubleClick || type == Type::ButtonUp;
    // As on Windows, the window under the pointer picks the cursor before the mouse message
    // goes out, also when the message goes to no window (a disabled one).
    if (mouse) {
        // Without a message the number is derived from the event; the comparison with ButtonUp
        // serves as the kind, 0 for a press and 1 for a release.
        UINT message = msg               ? msg->message
                       : type == Type::MouseMove ? WM_MOUSEMOVE
                                         : button_message(input.event.button, type == Type::ButtonUp);
        pointer_moved(message);
    }
    switch (type) {
    case Type::KeyDown:
    case Type::KeyUp:
        state().keys[input.event.key & 0xFF] = key_bits_after(input.event);
        return msg && find_window(msg->hwnd);
    case Type::ButtonDown:
    case Type::DoubleClick:
    case Type::ButtonUp: return take_button(input, msg);
    default: return msg && find_window(msg->hwnd);
    }
}

POINT cursor_position() { return point(state().x, state().y); }
// Moves the recorded position only and queues no mouse move.
void place_cursor(int x, int y) {
    state().x = x;
    state().y = y;
}
// Reflects events already taken; one still waiting in the queue does not show here.
bool key_down(int key) { return (state().keys[key & 0xFF] & 0x80) != 0; }
bool key_toggled(int key) { return (state().keys[key & 0xFF] & 0x01) != 0; }

void reset_input_for_test() { state() = InputState{}; }

}  // namespace glim::user

using namespace glim::user;

int GetKeyState(int key) {
    uint8_t bits = state().keys[key & 0xFF];
    // The cast makes the result negative while the key is down: -128, or -127 with the toggle bit.
    // A key that is up gives 0 or 1.
    int result = (bits & 0x80) ? static_cast<int16_t>(0xFF80) : 0;
    return result | (bits & 0x01);
}

BOOL GetCursorPos(POINT* where) {
    if (!where) return FALSE;
    *where = cursor_position();
    return TRUE;
}
