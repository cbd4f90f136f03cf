// Window lifetime and properties: CreateWindow with WM_NCCREATE/WM_CREATE, DestroyWindow
// (WM_DESTROY, then the children and owned windows, then WM_NCDESTROY), window longs and
// text.
#include <algorithm>
#include <cstring>

#include "cursor.h"
#include "focus.h"
#include "message_queue.h"
#include "painting.h"
#include "system_modal.h"
#include "timers.h"
#include "window.h"
#include "display/screen.h"

namespace glim::user {

// Rectangles that do not meet give the all-zero one: 0..10 and 20..30 across would give left 20
// and right 10, which counts as empty.
Rect Rect::intersect(const Rect& o) const {
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
           std::min(bottom, o.bottom)};
    if (r.empty()) return {};
    return r;
}

// An empty side is left out; otherwise an all-zero rectangle would stretch the result to the
// origin.
Rect Rect::unite(const Rect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
}

// RECT holds 16-bit values, so coordinates are held at the limits: 40000 becomes 32767, where a
// plain cast would wrap to -25536.
RECT Rect::to_api() const {
    auto clamp16 = [](int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); };
    return RECT{clamp16(left), clamp16(top), clamp16(right), clamp16(bottom)};
}

namespace {

struct DesktopHolder {
    HWND handle = 0;
};
DesktopHolder& desktop() {
    static DesktopHolder holder;
    return holder;
}

int default_position_count = 0;

}  // namespace

Window* window_of(HWND handle, const char* call) {
    return core::handles().get<Window>(handle, core::Kind::Window, call);
}

Window* find_window(HWND handle) {
    return static_cast<Window*>(core::handles().find(handle, core::Kind::Window));
}

std::vector<HWND>& top_level_windows() {
    static std::vector<HWND> list;
    return list;
}

// The reference is to the live list, which creating, destroying or restacking windows changes;
// copy it before calling anything that may do so. A child whose parent is gone falls back to the
// top-level list.
std::vector<HWND>& sibling_list(Window& window) {
    if (window.is_child()) {
        if (Window* parent = find_window(window.parent)) return parent->children;
    }
    return top_level_windows();
}

// The desktop is made on first use, and again if its handle no longer resolves. It is not entered
// in the top-level list, so loops over that list do not meet it. Its rectangle is read from the
// screen at each call.
HWND desktop_window() {
    DesktopHolder& holder = desktop();
    if (!find_window(holder.handle)) {
        auto record = std::make_unique<Window>();
        record->style = WS_VISIBLE;
        record->procedure = DefWindowProc;
        record->text = "Desktop";
        holder.handle = core::handles().add(core::Kind::Window, std::move(record), "desktop");
        core::handles().set_permanent(holder.handle);
        if (Window* w = find_window(holder.handle)) {
            w->handle = holder.handle;
            w->created = true;
        }
    }
    if (Window* w = find_window(holder.handle)) {
        w->rect = {0, 0, display::screen().width(), display::screen().height()};
    }
    return holder.handle;
}

// If a parent on the way up no longer exists, the last window reached is the answer; a handle that
// does not resolve gives 0.
HWND top_level_of(HWND handle) {
    Window* w = find_window(handle);
    while (w && w->is_child()) {
        Window* parent = find_window(w->parent);
        if (!parent) break;
        w = parent;
    }
    return w ? w->handle : 0;
}

// Stops at the first hidden window on the way up. A child whose parent cannot be found counts as
// hidden.
bool is_really_visible(const Window& window) {
    const Window* w = &window;
    while (w) {
        if (!w->visible_flag()) return false;
        if (!w->is_child()) return true;
        w = find_window(w->parent);
    }
    return false;
}

bool is_really_enabled(const Window& window) {
    const Window* w = &window;
    while (w) {
        if (!w->enabled_flag()) return false;
        if (!w->is_child()) return true;
        w = find_window(w->parent);
    }
    return false;
}

// Works on the one handle it is given; destroy_one calls it for each window as that window goes.
void forget_window_state(HWND handle) {
    remove_queued_messages(handle);
    kill_window_timers(handle);
    forget_focus_of(handle);
    forget_system_modal(handle);
}

// Only empties the lists and does not destroy windows, so reset_user_for_test destroys them first.
void reset_windows_for_test() {
    top_level_windows().clear();
    reset_classes_for_test();
    default_position_count = 0;
}

namespace {

// Sends nothing; it only places the handle. With topmost A above ordinary B, a new ordinary C
// gives A, C, B, and a new topmost one goes before A. A handle that no longer resolves ends the
// topmost band. The window's style, parent and owner must be set before this runs.
void insert_in_z_order(Window& window) {
    std::vector<HWND>& list = sibling_list(window);
    if (window.is_child()) {
        list.push_back(window.handle);  // later controls lie below earlier ones
        return;
    }
    // A window owned by a topmost one is topmost too, so that a dialog stays above its owner.
    if (Window* owner = find_window(window.owner); owner && owner->topmost) window.topmost = true;
    if (window.topmost) {
        list.insert(list.begin(), window.handle);
        return;
    }
    // New top-level windows go on top of the ordinary band, below every topmost one.
    auto it = std::find_if(list.begin(), list.end(), [](HWND h) {
        Window* other = find_window(h);
        return !other || !other->topmost;
    });
    list.insert(it, window.handle);
}

void destroy_one(HWND handle);

void destroy_descendants(Window& window) {
    // Owned top-level windows go with their owner.
    std::vector<HWND> owned;
    // The handles are collected first because destroy_one erases from the list being walked here.
    for (HWND h : top_level_windows()) {
        if (Window* w = find_window(h); w && w->owner == window.handle) owned.push_back(h);
    }
    for (HWND h : owned) destroy_one(h);
    // Copied for the same reason: each child takes itself out of window.children as it goes.
    std::vector<HWND> children = window.children;
    for (HWND h : children) destroy_one(h);
}

void destroy_one(HWND handle) {
    Window* w = find_window(handle);
    if (!w || w->destroying) return;
    w->destroying = true;
    bool was_visible = is_really_visible(*w);
    Rect area = window_rect_on_screen(*w);
    bool top_level = !w->is_child();
    bool was_active = GetActiveWindow() == handle;
    HWND owner = w->owner;

    if (was_visible) {
        w->style &= ~WS_VISIBLE;
        expose_area(area, handle);
    }
    if (w->created) SendMessage(handle, WM_DESTROY, 0, 0);
    if ((w = find_window(handle)) == nullptr) return;
    destroy_descendants(*w);
    if ((w = find_window(handle)) == nullptr) return;
    forget_window_state(handle);
    SendMessage(handle, WM_NCDESTROY, 0, 0);
    if ((w = find_window(handle)) == nullptr) return;

    std::vector<HWND>& list = sibling_list(*w);
    list.erase(std::remove(list.begin(), list.end(), handle), list.end());
    if (w->window_class) --w->window_class->windows;
    core::handles().remove(handle, core::Kind::Window, "DestroyWindow");
    if (was_visible) layout_changed();
    if (top_level && was_active) activate_next_window(handle, owner);
}

}  // namespace

}  // namespace glim::user

using namespace glim::user;
namespace display = glim::display;

HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    // Holding the class by shared pointer keeps its record alive for the window even when the
    // class table is cleared.
    std::shared_ptr<WindowClass> window_class = find_class(className);
    if (!window_class) return 0;
    HWND owner = 0;
    if (style & WS_CHILD) {
        if (!window_of(parent, "CreateWindow")) return 0;
    } else if (parent) {
        if (!window_of(parent, "CreateWindow")) return 0;
        // An owner is a top-level window: a dialog created with a button as its parent is owned by
        // the window that contains the button.
        owner = top_level_of(parent);
    }

    bool child = (style & WS_CHILD) != 0;
    int screen_width = display::screen().width(), screen_height = display::screen().height();
    if (x == CW_USEDEFAULT) {
        if (child) {
            x = y = 0;
        } else {
            // Default positions step down the screen diagonal: 0, 20, 40 up to 140, and the ninth
            // window starts at 0 again. The y passed in is ignored.
            int step = 20 * (default_position_count++ % 8);
            x = step;
            y = step;
        }
    }
    // A default width decides the height as well, whatever height was passed. On a 640 by 480
    // screen the window becomes 480 by 360; a child becomes 0 by 0.
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : screen_width * 3 / 4;
        height = child ? 0 : screen_height * 3 / 4;
    }
    width = std::max(width, 0);
    height = std::max(height, 0);

    auto record = std::make_unique<Window>();
    record->window_class = window_class;
    record->procedure = window_class->procedure;
    record->style = style & ~WS_VISIBLE;  // shown once created, as Windows does
    record->parent = child ? parent : 0;
    record->owner = owner;
    // For a child, the menu argument carries the control's identifier instead of a menu.
    record->id = child ? static_cast<int16_t>(menu) : 0;
    record->menu = child ? 0 : menu;
    record->instance = instance;
    // The extra bytes start at zero and get their size here, from the class; GetWindowLong and
    // SetWindowLong check indexes against it.
    record->extra.assign(window_class->window_extra, 0);
    record->rect = {x, y, x + width, y + height};
    HWND handle = glim::core::handles().add(glim::core::Kind::Window, std::move(record),
                                            window_class->name);
    if (!handle) return 0;
    Window* w = find_window(handle);
    w->handle = handle;
    // Counted only once the handle exists, so that destroy_one's decrement matches it.
    // UnregisterClass refuses while the count is above zero.
    ++window_class->windows;
    // The window is in its list before the first message, so its procedure can already find it
    // there.
    insert_in_z_order(*w);

    // Carries the style as the caller gave it, WS_VISIBLE included, although the record does not
    // have that bit yet.
    CREATESTRUCT create{param,
                        instance,
                        menu,
                        parent,
                        static_cast<int16_t>(height),
                        static_cast<int16_t>(width),
                        static_cast<int16_t>(y),
                        static_cast<int16_t>(x),
                        static_cast<LONG>(style),
                        title,
                        className};
    // The token stands for a local variable, so it means something only while the two messages
    // below are handled; a procedure must copy what it wants to keep.
    LPARAM create_param = PointerParam(&create);
    // A zero answer refuses the window, and the caller gets 0.
    if (!SendMessage(handle, WM_NCCREATE, 0, create_param)) {
        DestroyWindow(handle);
        return 0;
    }
    // The procedure may have destroyed its own window while handling the message.
    if ((w = find_window(handle)) == nullptr) return 0;
    // Set before WM_CREATE is sent, so a window that answers -1 still receives WM_DESTROY.
    w->created = true;
    if (SendMessage(handle, WM_CREATE, 0, create_param) == -1) {
        DestroyWindow(handle);
        return 0;
    }
    if ((w = find_window(handle)) == nullptr) return 0;
    RECT client;
    GetClientRect(handle, &client);
    // Size and position are announced while the window is still hidden, so a program can lay out
    // its contents before anything shows. The size is that of the client area, not the whole
    // window.
    SendMessage(handle, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
    SendMessage(handle, WM_MOVE, 0, MAKELPARAM(x, y));
    if ((style & WS_VISIBLE) && find_window(handle)) ShowWindow(handle, SW_SHOW);
    // Any of the messages above may have ended the window, so the handle is checked once more
    // before it is handed out.
    return find_window(handle) ? handle : 0;
}

// The desktop is refused. For a window already being destroyed the answer is TRUE, though
// destroy_one does nothing more.
BOOL DestroyWindow(HWND handle) {
    Window* w = window_of(handle, "DestroyWindow");
    if (!w || handle == desktop_window()) return FALSE;
    destroy_one(handle);
    return TRUE;
}

// A window counts as gone as soon as its destruction starts, although its record still exists and
// still gets messages.
BOOL IsWindow(HWND handle) { return find_window(handle) && !find_window(handle)->destroying; }

BOOL IsWindowVisible(HWND handle) {
    Window* w = find_window(handle);
    return w && is_really_visible(*w);
}

// Looks at the window's own flag only, whereas IsWindowVisible takes the parents into account;
// is_really_enabled is the check that walks up.
BOOL IsWindowEnabled(HWND handle) {
    Window* w = find_window(handle);
    return w && w->enabled_flag();
}

// For a window that is not a child this gives the owner, or 0 when there is none.
HWND GetParent(HWND handle) {
    Window* w = window_of(handle, "GetParent");
    if (!w) return 0;
    return w->is_child() ? w->parent : w->owner;
}

HWND GetDesktopWindow() { return desktop_window(); }

LONG GetWindowLong(HWND handle, int index) {
    Window* w = window_of(handle, "GetWindowLong");
    if (!w) return 0;
    switch (index) {
    // A procedure's address may not fit in a LONG, so a token goes out and LongProcedure turns it
    // back.
    case GWL_WNDPROC: return static_cast<LONG>(ProcedureLong(w->procedure));
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_ID: return w->id;
    case GWL_USERDATA: return w->user_data;
    default:
        // The whole four bytes must fit: with 8 extra bytes, index 4 is the last accepted, since 5
        // + 4 is 9. The copy goes through memcpy because an index need not be aligned.
        if (index >= 0 && static_cast<size_t>(index) + 4 <= w->extra.size()) {
            LONG value;
            std::memcpy(&value, w->extra.data() + index, 4);
            return value;
        }
        glim::core::handles().report("GetWindowLong: index " + std::to_string(index) +
                                     " outside the window's extra bytes");
        return 0;
    }
}

LONG SetWindowLong(HWND handle, int index, LONG value) {
    Window* w = window_of(handle, "SetWindowLong");
    if (!w) return 0;
    // Read before the change, as the return value. For an index out of range this call also makes
    // the report, so the default case below stays silent and changes nothing.
    LONG former = GetWindowLong(handle, index);
    switch (index) {
    case GWL_WNDPROC: {
        WNDPROC procedure = LongProcedure(value);
        // A value that is no known token leaves the present procedure in place.
        if (!procedure) return 0;
        w->procedure = procedure;
        break;
    }
    case GWL_STYLE: {
        DWORD visible = w->style & WS_VISIBLE;  // visibility changes go through ShowWindow
        w->style = (static_cast<DWORD>(value) & ~WS_VISIBLE) | visible;
        layout_changed();
        break;
    }
    case GWL_ID: w->id = static_cast<int16_t>(value); break;
    case GWL_USERDATA: w->user_data = value; break;
    default:
        if (index >= 0 && static_cast<size_t>(index) + 4 <= w->extra.size()) {
            std::memcpy(w->extra.data() + index, &value, 4);
        }
        break;
    }
    return former;
}

void SetWindowText(HWND handle, LPCSTR text) {
    if (!window_of(handle, "SetWindowText")) return;
    // Goes through the window's procedure, so a control can take the text its own way. Null is
    // sent as an empty text.
    SendMessage(handle, WM_SETTEXT, 0, PointerParam(text ? text : ""));
}

int GetWindowText(HWND handle, LPSTR buffer, int size) {
    if (!window_of(handle, "GetWindowText") || !buffer || size <= 0) return 0;
    // Ends the buffer first, so a procedure that ignores WM_GETTEXT leaves an empty string behind.
    buffer[0] = 0;
    return static_cast<int>(SendMessage(handle, WM_GETTEXT, static_cast<WPARAM>(std::min(size, 0xFFFF)),
                                        PointerParam(buffer)));
}

#include "input.h"
#include "pacing.h"
#include "user_state.h"
#include "window_frame.h"

// Windows go first, while the classes, queue and timers their WM_DESTROY handlers may use still
// exist; the tables are emptied afterwards. The list is copied because each DestroyWindow changes
// it.
void glim::user::reset_user_for_test() {
    std::vector<HWND> windows = top_level_windows();
    for (HWND h : windows) {
        // Destroying an owner also takes its owned windows, so a later handle in the copy may
        // already be gone.
        if (find_window(h)) DestroyWindow(h);
    }
    reset_windows_for_test();
    reset_frames_for_test();
    reset_queue_for_test();
    reset_timers_for_test();
    reset_focus_for_test();
    reset_cursor_for_test();
    reset_input_for_test();
    reset_pacing();
}
