/*
 * Keeps posted messages and raw input in one deque and serves them to PeekMessage, GetMessage and
 * WaitMessage, which pump the platform before looking. take_message sets the priority: the deque,
 * then quit, paint and timer messages, which are built on demand. Raw input is resolved at each
 * look but handed to take_input only on removal. SendMessage and DispatchMessage call window
 * procedures directly. The functions share one static QueueState without locking, so they belong
 * on one thread.
 */
#include "message_queue.h"

#include <algorithm>
#include <deque>

#include "core/clock.h"
#include "input.h"
#include "keyboard.h"
#include "pacing.h"
#include "painting.h"
#include "timers.h"
#include "window.h"
#include "window_frame.h"

namespace glim::user {

namespace {

// A posted message, or input whose message is made when it is taken.
struct Entry {
    // Read only when raw is false; otherwise input holds the data.
    MSG msg{};
    bool raw = false;
    RawInput input{};
};

struct QueueState {
    std::deque<Entry> posted;
    bool quit = false;
    int quit_code = 0;
    // Time of the message last returned by PeekMessage or GetMessage, for GetMessageTime.
    DWORD last_time = 0;
};

QueueState& state() {
    static QueueState s;
    return s;
}

bool in_range(UINT message, UINT first, UINT last) {
    // Two zeros mean no filter; otherwise both ends are inclusive.
    if (first == 0 && last == 0) return true;
    return message >= first && message <= last;
}

// Windows 3.1 filters on exactly the given window, not its children.
bool matches(const MSG& msg, HWND window, UINT first, UINT last) {
    return (window == 0 || msg.hwnd == window) && in_range(msg.message, first, last);
}

// The first waiting posted or input message that matches. Taking input changes the key state
// and may activate a window (which can run window procedures), so the entry leaves the queue
// first and the walk starts again. Input that goes to no window is dropped when taking.
bool take_posted(MSG* out, HWND window, UINT first, UINT last, bool remove) {
    QueueState& s = state();
    for (size_t i = 0; i < s.posted.size();) {
        Entry& entry = s.posted[i];
        if (!entry.raw) {
            if (!matches(entry.msg, window, first, last)) {
                ++i;
                continue;
            }
            *out = entry.msg;
            if (remove) s.posted.erase(s.posted.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
        MSG msg;
        // Resolved anew at each look, so the target can differ between a peek and the later
        // removal if the focus or capture has moved.
        bool has_target = resolve_input(entry.input, msg);
        // Input without a target skips the filter, so even a filtered removal clears it out of the
        // way.
        if (has_target && !matches(msg, window, first, last)) {
            ++i;
            continue;
        }
        // A peek must leave the queue as it is, so it steps over input without a target.
        if (!remove) {
            if (!has_target) {
                ++i;
                continue;
            }
            *out = msg;
            return true;
        }
        // Copied because erasing ends the life of the entry reference, and take_input still needs
        // the data.
        RawInput input = entry.input;
        s.posted.erase(s.posted.begin() + static_cast<std::ptrdiff_t>(i));
        if (take_input(input, has_target ? &msg : nullptr)) {
            *out = msg;
            return true;
        }
        // take_input may have led to posts or removals, so the old index no longer means anything.
        i = 0;
    }
    return false;
}

bool take_message(MSG* out, HWND window, UINT first, UINT last, bool remove) {
    QueueState& s = state();
    if (take_posted(out, window, first, last, remove)) return true;
    // The quit flag waits until no matching posted message or input is left. The window filter
    // doesn't apply to it, only the message range.
    if (s.quit && in_range(WM_QUIT, first, last)) {
        *out = MSG{0, WM_QUIT, static_cast<WPARAM>(s.quit_code), 0, core::clock().now_ms(),
                   cursor_position()};
        if (remove) s.quit = false;
        return true;
    }
    if (in_range(WM_PAINT, first, last)) {
        draw_pending_frames();
        // There is no remove argument: WM_PAINT keeps coming back until BeginPaint or ValidateRect
        // clears the window's needs_paint.
        if (next_paint_message(window, out)) return true;
    }
    if (in_range(WM_TIMER, first, last) && next_timer_message(window, out, remove)) return true;
    return false;
}

}  // namespace

void post_stamped(HWND window, UINT message, WPARAM wParam, LPARAM lParam, POINT cursor) {
    Entry entry;
    entry.msg = MSG{window, message, wParam, lParam, core::clock().now_ms(), cursor};
    state().posted.push_back(entry);
}

void queue_input(const RawInput& input) {
    Entry entry;
    entry.raw = true;
    entry.input = input;
    state().posted.push_back(entry);
}

void remove_queued_messages(HWND window) {
    // Raw entries stay, since they have no window until they are resolved.
    auto& posted = state().posted;
    posted.erase(std::remove_if(posted.begin(), posted.end(),
                                [window](const Entry& e) { return !e.raw && e.msg.hwnd == window; }),
                 posted.end());
}

// A look without removal, but not free of effects: when it gets as far as WM_PAINT it draws
// pending frames.
bool queue_has_message() {
    MSG msg;
    return take_message(&msg, 0, 0, 0, false);
}

void reset_queue_for_test() { state() = QueueState{}; }

}  // namespace glim::user

using namespace glim::user;

BOOL PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT flags) {
    if (!msg) return FALSE;
    bool filtered = window != 0 || first != 0 || last != 0;
    pump_platform(/*one_tick=*/true);
    bool remove = (flags & PM_REMOVE) != 0;
    if (take_message(msg, window, first, last, remove)) {
        state().last_time = msg->time;
        return TRUE;
    }
    if (!filtered) {
        // At most one empty turn per frame: a second one waits for the next frame or input.
        if (take_idle_turn(true) && take_message(msg, window, first, last, remove)) {
            state().last_time = msg->time;
            return TRUE;
        }
    }
    return FALSE;
}

// Blocks until a message matches. WM_QUIT is stored in msg like the others but returns FALSE,
// which ends the usual loop. A range that excludes WM_QUIT leaves the quit flag set and keeps
// waiting.
BOOL GetMessage(MSG* msg, HWND window, UINT first, UINT last) {
    if (!msg) return FALSE;
    for (;;) {
        pump_platform(/*one_tick=*/false);
        if (take_message(msg, window, first, last, true)) {
            state().last_time = msg->time;
            return msg->message != WM_QUIT;
        }
        // Returns by the next frame boundary at the latest, so the pump above can present each
        // frame during a long wait.
        wait_for_input(next_timer_due());
    }
}

void WaitMessage() {
    for (;;) {
        pump_platform(/*one_tick=*/false);
        if (queue_has_message()) return;
        sleep_until_due();
    }
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Window 0 is accepted: the message is queued without a target, and DispatchMessage later
    // returns 0 for it.
    if (window != 0 && !window_of(window, "PostMessage")) return FALSE;
    post_stamped(window, message, wParam, lParam, cursor_position());
    return TRUE;
}

// The procedure runs before this returns and may destroy windows, so callers must look up any
// Window pointer again afterwards.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = window_of(window, "SendMessage");
    if (!w || !w->procedure) return 0;
    return w->procedure(window, message, wParam, lParam);
}

LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                       LPARAM lParam) {
    if (!procedure) return 0;
    return procedure(window, message, wParam, lParam);
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    // Comes before the check for window 0, so a timer message without a window can still reach its
    // procedure.
    if (msg->message == WM_TIMER && run_timer_procedure(*msg)) return 0;
    if (msg->hwnd == 0) return 0;
    Window* w = window_of(msg->hwnd, "DispatchMessage");
    if (!w || !w->procedure) return 0;
    return w->procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
    // The key state is that of the last input taken, so this should run before another message is
    // fetched.
    int character = character_of_key(msg->wParam, key_down(VK_SHIFT), key_down(VK_CONTROL),
                                     key_toggled(VK_CAPITAL));
    if (character < 0) return FALSE;
    UINT message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // The character comes next, before any later input.
    Entry entry;
    entry.msg = MSG{msg->hwnd, message, static_cast<WPARAM>(character), msg->lParam, msg->time,
                    msg->pt};
    state().posted.push_front(entry);
    return TRUE;
}

// Sets a flag instead of queueing, so repeated calls before it is taken give one WM_QUIT with the
// last exit code.
void PostQuitMessage(int exitCode) {
    state().quit = true;
    state().quit_code = exitCode;
}

DWORD GetMessageTime() { return state().last_time; }
