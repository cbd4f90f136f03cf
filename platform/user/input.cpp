#include "input.h"

#include <array>
#include <cstdlib>

#include "core/clock.h"
#include "display/platform_start.h"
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

void deliver_key(int key, bool down) {
    InputState& s = state();
    key &= 0xFF;
    bool was_down = (s.keys[key] & 0x80) != 0;
    if (down) {
        if (!was_down) s.keys[key] ^= 0x01;
        s.keys[key] |= 0x80;
    } else {
        s.keys[key] &= ~0x80;
    }
    HWND target = GetFocus();
    if (!target) target = GetActiveWindow();
    Window* w = find_window(target);
    if (!w || !is_really_enabled(*w)) return;
    bool alt = (s.keys[VK_MENU] & 0x80) != 0;
    bool control = (s.keys[VK_CONTROL] & 0x80) != 0;
    bool system = (alt && !control) || key == VK_F1 + 9;  // F10 is the menu key
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    LPARAM lParam = 1;  // repeat count
    if (alt) lParam |= 1 << 29;
    if (was_down) lParam |= 1 << 30;
    if (!down) lParam |= static_cast<LPARAM>(0xC0000000u);
    post_stamped(target, message, static_cast<WPARAM>(key), lParam, point(s.x, s.y));
}

WPARAM mouse_key_state() {
    InputState& s = state();
    WPARAM state_bits = 0;
    if (s.keys[VK_LBUTTON] & 0x80) state_bits |= MK_LBUTTON;
    if (s.keys[VK_RBUTTON] & 0x80) state_bits |= MK_RBUTTON;
    if (s.keys[VK_MBUTTON] & 0x80) state_bits |= MK_MBUTTON;
    if (s.keys[VK_SHIFT] & 0x80) state_bits |= MK_SHIFT;
    if (s.keys[VK_CONTROL] & 0x80) state_bits |= MK_CONTROL;
    return state_bits;
}

HWND mouse_target() {
    InputState& s = state();
    if (HWND capture = GetCapture(); capture && find_window(capture)) return capture;
    HWND under = window_at(s.x, s.y, true);
    if (under == desktop_window()) return 0;
    Window* w = find_window(under);
    if (!w || !is_really_enabled(*w)) return 0;
    // Outside the client area (the frame and caption) there is no client message.
    if (!client_rect_on_screen(*w).contains(s.x, s.y)) return 0;
    return under;
}

void post_mouse(HWND target, UINT message) {
    InputState& s = state();
    Window* w = find_window(target);
    if (!w) return;
    Rect client = client_rect_on_screen(*w);
    LPARAM where = MAKELPARAM(static_cast<int16_t>(s.x - client.left),
                              static_cast<int16_t>(s.y - client.top));
    post_stamped(target, message, mouse_key_state(), where, point(s.x, s.y));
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
    return base + kind;
}

void deliver_button(display::MouseButton button, bool down, bool forced_double) {
    InputState& s = state();
    int key = button_key(button);
    if (down) s.keys[key] |= 0x80;
    else s.keys[key] &= ~0x80;
    HWND target = mouse_target();
    if (!target) return;
    if (!down) {
        post_mouse(target, button_message(button, 1));
        return;
    }
    HWND top = top_level_of(target);
    if (top && top != GetActiveWindow() && !GetCapture()) SetActiveWindow(top);
    if (!find_window(target)) return;
    uint32_t now = core::clock().now_ms();
    bool near = std::abs(s.x - s.last_press_x) <= kDoubleClickDistance &&
                std::abs(s.y - s.last_press_y) <= kDoubleClickDistance;
    bool is_double = s.last_press_valid && s.last_press_window == target &&
                     s.last_button == button && near && now - s.last_press_time <= kDoubleClickTime;
    Window* w = find_window(target);
    bool wants_double = w && w->window_class && (w->window_class->style & CS_DBLCLKS);
    if ((is_double || forced_double) && wants_double) {
        post_mouse(target, button_message(button, 2));
        s.last_press_valid = false;
        return;
    }
    post_mouse(target, button_message(button, 0));
    s.last_press_valid = true;
    s.last_press_window = target;
    s.last_button = button;
    s.last_press_time = now;
    s.last_press_x = s.x;
    s.last_press_y = s.y;
}

void deliver_syscommand(uint16_t command) {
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
    switch (event.type) {
    case Type::KeyDown: deliver_key(event.key, true); break;
    case Type::KeyUp: deliver_key(event.key, false); break;
    case Type::MouseMove:
        s.x = event.x;
        s.y = event.y;
        if (HWND target = mouse_target()) post_mouse(target, WM_MOUSEMOVE);
        break;
    case Type::ButtonDown:
    case Type::DoubleClick:
    case Type::ButtonUp:
        if (s.x != event.x || s.y != event.y) {
            s.x = event.x;
            s.y = event.y;
            if (HWND target = mouse_target()) post_mouse(target, WM_MOUSEMOVE);
        }
        deliver_button(event.button, event.type != Type::ButtonUp, event.type == Type::DoubleClick);
        break;
    case Type::CloseRequest: deliver_syscommand(SC_CLOSE); break;
    case Type::SysCommand: deliver_syscommand(event.command); break;
    case Type::End: display::exit_platform(124); break;
    }
}

POINT cursor_position() { return point(state().x, state().y); }
void place_cursor(int x, int y) {
    state().x = x;
    state().y = y;
}
bool key_down(int key) { return (state().keys[key & 0xFF] & 0x80) != 0; }
bool key_toggled(int key) { return (state().keys[key & 0xFF] & 0x01) != 0; }

void reset_input_for_test() { state() = InputState{}; }

}  // namespace glim::user

using namespace glim::user;

int GetKeyState(int key) {
    uint8_t bits = state().keys[key & 0xFF];
    int result = (bits & 0x80) ? static_cast<int16_t>(0xFF80) : 0;
    return result | (bits & 0x01);
}

BOOL GetCursorPos(POINT* where) {
    if (!where) return FALSE;
    *where = cursor_position();
    return TRUE;
}
