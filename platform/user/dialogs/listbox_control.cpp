// The LISTBOX class: a single-selection list of strings (sorted with LBS_SORT), selected by
// the mouse, Up/Down/PgUp/PgDn/Home/End and first letters, with a vertical bar when the
// items do not fit. With LBS_NOTIFY the parent hears LBN_SELCHANGE when the user changes
// the selection and LBN_DBLCLK on a double click. The mouse wheel scrolls it.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "user/dialogs/control_messages.h"
#include "user/dialogs/control_paint.h"
#include "user/dialogs/control_state.h"
#include "user/dialogs/controls.h"
#include "user/dialogs/dialog_manager.h"
#include "user/dialogs/dir_list.h"
#include "user/dialogs/list_messages.h"
#include "user/dialogs/scroll_model.h"
#include "user/input.h"

namespace glim::user::dialogs {

namespace {

constexpr DWORD kDoubleClickMs = 500;
constexpr int kLinesPerNotch = 3;  // as desktops scroll

// What one list window remembers between messages. The selection and last_click_item hold -1 for
// none, top is the index of the first row drawn, and notify, when nonzero, replaces the parent as
// the hearer of notifications. The flag tracking means a press that began on an item is still
// held.
struct ListState {
    std::vector<std::string> items;
    int selection = -1;
    int top = 0;
    HFONT font = 0;
    HWND notify = 0;
    bool dropped = false;
    bool tracking = false;
    DWORD last_click_time = 0;
    int last_click_item = -1;
    ScrollModel bar;
};

StateMap<ListState>& states() {
    static StateMap<ListState> map;
    return map;
}

DWORD style_of(HWND window) { return (DWORD)GetWindowLong(window, GWL_STYLE); }

int item_height(const ListState& s) { return paint::line_height(s.font); }

RECT inner_rect(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    if (draws_own_border(window)) InflateRect(&r, -1, -1);
    return r;
}

// Counts whole rows: 100 pixels with rows of 16 give 6, and the 4 left over do not count. The
// result is at least 1, which keeps the paging and scrolling sums meaningful in a tiny window.
int visible_count(HWND window, const ListState& s) {
    RECT r = inner_rect(window);
    return std::max(1, (r.bottom - r.top) / std::max(1, item_height(s)));
}

// LBS_DISABLENOSCROLL keeps the bar in view even when everything fits. The row count depends on
// height alone, so the width the bar takes cannot change the answer.
bool shows_bar(HWND window, const ListState& s) {
    DWORD style = style_of(window);
    if (!(style & WS_VSCROLL)) return false;
    return (style & LBS_DISABLENOSCROLL) || (int)s.items.size() > visible_count(window, s);
}

int bar_width() {
    int width = GetSystemMetrics(SM_CXVSCROLL);
    return width > 0 ? width : 16;
}

RECT item_area(HWND window, const ListState& s) {
    RECT r = inner_rect(window);
    if (shows_bar(window, s)) r.right = (int16_t)(r.right - bar_width());
    return r;
}

// Brings the bar and top back into agreement with the item count and window size, so it has to run
// after a change to either or to top. With 10 items and 4 visible rows the last top is 6, and a
// top of 9 is pulled back to 6. Callers may therefore set top out of range first.
void update_bar(HWND window, ListState& s) {
    RECT r = inner_rect(window);
    s.bar.vertical = true;
    s.bar.area = r;
    s.bar.area.left = (int16_t)(r.right - bar_width());
    int last_top = std::max(0, (int)s.items.size() - visible_count(window, s));
    s.bar.set_range(0, last_top);
    s.bar.enabled = last_top > 0 && IsWindowEnabled(window);
    s.top = std::clamp(s.top, 0, last_top);
    s.bar.position = s.top;
}

// Sends WM_COMMAND with the control id in wParam, and the list's handle and the code in the low
// and high words of lParam. SendMessage returns after the receiver has handled it, so the receiver
// may send messages back to this list meanwhile.
void notify(HWND window, ListState& s, WORD code) {
    HWND target = s.notify ? s.notify : GetParent(window);
    if (target && IsWindow(target))
        SendMessage(target, WM_COMMAND, (WPARAM)GetDlgCtrlID(window), MAKELPARAM(window, code));
}

// A window set through kListSetNotify hears the list whatever its style; a plain parent has to ask
// with LBS_NOTIFY.
bool notifies(HWND window, const ListState& s) {
    return s.notify || (style_of(window) & LBS_NOTIFY);
}

// Scrolls by the least amount that shows the item. With top 0 and 4 visible rows, index 5 gives
// top 2, which puts it on the last row. A negative index leaves the view alone.
void ensure_visible(HWND window, ListState& s, int index) {
    if (index < 0) return;
    int visible = visible_count(window, s);
    if (index < s.top) s.top = index;
    if (index >= s.top + visible) s.top = index - visible + 1;
    update_bar(window, s);
}

// Compares without regard to case; an empty prefix matches any item. The casts keep characters
// above 127 from reaching tolower as negative values.
bool equal_prefix(const std::string& item, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (item.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower((unsigned char)item[i]) != std::tolower((unsigned char)prefix[i])) return false;
    return true;
}

bool less_ignoring_case(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower((unsigned char)x) < std::tolower((unsigned char)y);
    });
}

// A null text becomes an empty item, and an index outside the list, such as -1, appends. Returns
// the index actually used.
LRESULT insert(HWND window, ListState& s, int index, const char* text) {
    std::string item = text ? text : "";
    if (index < 0 || index > (int)s.items.size()) index = (int)s.items.size();
    s.items.insert(s.items.begin() + index, item);
    // The selection follows its item: with item 3 selected, an insertion at 1 makes it 4. No
    // selection (-1) is below any index here and stays as it is.
    if (s.selection >= index) ++s.selection;
    update_bar(window, s);
    InvalidateRect(window, nullptr, FALSE);
    return index;
}

LRESULT add(HWND window, ListState& s, const char* text) {
    if (!(style_of(window) & LBS_SORT)) return insert(window, s, -1, text);
    std::string item = text ? text : "";
    // The binary search relies on the items already being in this order. upper_bound puts a new
    // item after those equal to it, so equal strings keep their order of arrival.
    auto at = std::upper_bound(s.items.begin(), s.items.end(), item, less_ignoring_case);
    return insert(window, s, (int)(at - s.items.begin()), text);
}

// Searches from the item after start, wraps round and tries start itself last: with 5 items and
// start 3 the order is 4, 0, 1, 2, 3. A start of -1, or one out of range, begins at item 0.
LRESULT find(const ListState& s, int start, const char* prefix) {
    int count = (int)s.items.size();
    if (!prefix || count == 0) return LB_ERR;
    if (start < -1 || start >= count) start = -1;
    for (int step = 1; step <= count; ++step) {
        int i = (start + step) % count;
        if (equal_prefix(s.items[(size_t)i], prefix)) return i;
    }
    return LB_ERR;
}

// Sets the selection without telling anyone, which suits changes asked for by the program; choose
// adds the notification. An index out of range clears the selection, and clearing returns LB_ERR.
LRESULT set_selection(HWND window, ListState& s, int index) {
    if (index < -1 || index >= (int)s.items.size()) index = -1;
    s.selection = index;
    ensure_visible(window, s, index);
    InvalidateRect(window, nullptr, FALSE);
    return index < 0 ? LB_ERR : index;
}

// A selection made by the user, which the parent hears of.
void choose(HWND window, ListState& s, int index) {
    // With no items the upper bound below would be -1, under the lower bound 0, which std::clamp
    // does not allow.
    if (s.items.empty()) return;
    index = std::clamp(index, 0, (int)s.items.size() - 1);
    // Choosing the current item again is no change, so no LBN_SELCHANGE goes out.
    if (index == s.selection) {
        ensure_visible(window, s, index);
        return;
    }
    set_selection(window, s, index);
    if (notifies(window, s)) notify(window, s, LBN_SELCHANGE);
}

void key_down(HWND window, ListState& s, WPARAM key) {
    // A page is one row less than fits, so a row of the former page stays in view: 6 visible rows
    // move by 5. Steps past either end are left for choose to clamp.
    int page = std::max(1, visible_count(window, s) - 1);
    int current = s.selection;
    switch (key) {
    case VK_UP: choose(window, s, current < 0 ? 0 : current - 1); break;
    case VK_DOWN: choose(window, s, current + 1); break;
    case VK_PRIOR: choose(window, s, current - page); break;
    case VK_NEXT: choose(window, s, current + page); break;
    case VK_HOME: choose(window, s, 0); break;
    case VK_END: choose(window, s, (int)s.items.size() - 1); break;
    }
}

void key_char(HWND window, ListState& s, char c) {
    // Control characters and the space start no search, so Enter, Tab and Escape leave the
    // selection alone.
    if ((unsigned char)c <= ' ') return;
    char prefix[2] = {c, '\0'};
    // Starting after the selection makes repeated typing of a letter walk through the items that
    // begin with it.
    LRESULT found = find(s, s.selection, prefix);
    if (found != LB_ERR) choose(window, s, (int)found);
}

// Maps a point to an item, or to -1 over the bar, the border or the empty space below the last
// item. With top 3 and rows of 16, a point 50 pixels down the area is item 3 + 3 = 6.
int item_at(HWND window, ListState& s, POINT p) {
    RECT area = item_area(window, s);
    if (!PtInRect(&area, p)) return -1;
    int index = s.top + (p.y - area.top) / std::max(1, item_height(s));
    return index < (int)s.items.size() ? index : -1;
}

void mouse_down(HWND window, ListState& s, POINT p, bool double_click) {
    if (shows_bar(window, s)) {
        // The bar's area is computed from the present window size before the hit test uses it.
        update_bar(window, s);
        RECT bar = s.bar.area;
        if (PtInRect(&bar, p)) {
            s.bar.mouse_down(window, p, own_bar_sender(window));
            return;
        }
    }
    int index = item_at(window, s, p);
    if (s.dropped) {
        // A dropped list has the mouse captured, so presses elsewhere on the screen arrive here
        // too. One outside the client area cancels the list; one on its border or empty space does
        // nothing.
        if (index < 0) {
            RECT client;
            GetClientRect(window, &client);
            if (!PtInRect(&client, p)) notify(window, s, kListCancelled);
            return;
        }
        // The press merely highlights the item. The choice is reported by mouse_up, so the user
        // can still slide to another row.
        set_selection(window, s, index);
        s.tracking = true;
        return;
    }
    if (GetFocus() != window) SetFocus(window);
    if (index < 0) return;
    DWORD now = GetMessageTime();
    // Two presses on the same item within 500 ms count as a double click even when they arrive as
    // plain WM_LBUTTONDOWN messages. The unsigned subtraction stays right when the message clock
    // wraps.
    double_click = double_click ||
                   (index == s.last_click_item && now - s.last_click_time <= kDoubleClickMs);
    s.last_click_time = now;
    // Forgetting the item after a double click makes a third quick press the start of a new pair.
    s.last_click_item = double_click ? -1 : index;
    // Choosing comes first, so LBN_SELCHANGE precedes LBN_DBLCLK and the selection is current when
    // the parent reads it.
    choose(window, s, index);
    if (double_click) {
        if (notifies(window, s)) notify(window, s, LBN_DBLCLK);
        return;
    }
    s.tracking = true;
    SetCapture(window);
}

void mouse_move(HWND window, ListState& s, POINT p) {
    if (s.bar.is_tracking()) {
        s.bar.mouse_move(p, own_bar_sender(window));
        return;
    }
    int index = item_at(window, s, p);
    // A dropped list highlights the item under the pointer with no button held and without
    // notifying. An ordinary list needs a held press, and each new item then goes through choose,
    // which does notify.
    if (s.dropped) {
        if (index >= 0 && index != s.selection) set_selection(window, s, index);
        return;
    }
    if (s.tracking && index >= 0) choose(window, s, index);
}

void mouse_up(HWND window, ListState& s, POINT p) {
    if (s.bar.is_tracking()) {
        // Ending the bar's tracking releases the capture, which a dropped list must take back to
        // go on seeing presses outside itself.
        s.bar.mouse_up(window, own_bar_sender(window));
        if (s.dropped) SetCapture(window);  // the dropped list keeps the mouse
        return;
    }
    bool was_tracking = s.tracking;
    s.tracking = false;
    if (s.dropped) {
        int index = item_at(window, s, p);
        // A release counts when its press was on an item of this list. The release that ends the
        // click which opened the list therefore chooses nothing.
        if (was_tracking && index >= 0) {
            set_selection(window, s, index);
            notify(window, s, kListChosen);
        }
        return;
    }
    if (was_tracking) ReleaseCapture();
}

// Handles codes from the list's own bar and from other senders alike. The new top may lie out of
// range here, since update_bar clamps it: with 10 items and 4 visible rows, SB_BOTTOM sets 10 and
// ends at 6.
void vertical_scroll(HWND window, ListState& s, int code, int position) {
    int page = std::max(1, visible_count(window, s) - 1);
    int top = s.top;
    switch (code) {
    case SB_LINEUP: top -= 1; break;
    case SB_LINEDOWN: top += 1; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: top = position; break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = (int)s.items.size(); break;
    // SB_ENDSCROLL lands here: the view has already moved, so nothing is repainted.
    default: return;
    }
    s.top = top;
    update_bar(window, s);
    InvalidateRect(window, nullptr, FALSE);
}

void wheel(HWND window, ListState& s, int notches) {
    s.top -= notches * kLinesPerNotch;
    update_bar(window, s);
    InvalidateRect(window, nullptr, FALSE);
}

void paint_list(HWND window, HDC dc) {
    ListState& s = states().of(window);
    // The list of a drop-down combo asks the combo, not the window that holds the popup.
    HWND parent = s.notify ? s.notify : GetParent(window);
    TextColours colours = paint_field_background(window, parent, dc, CTLCOLOR_LISTBOX);
    // The window may have changed size since the last update, so top and the bar are corrected
    // before rows are placed.
    update_bar(window, s);
    RECT area = item_area(window, s);
    int height = item_height(s);
    HFONT former = paint::use_font(dc, s.font);
    SetBkMode(dc, OPAQUE);
    // A dropped list shows the focus rectangle without having the focus.
    bool focused = GetFocus() == window || s.dropped;
    for (int i = s.top; i < (int)s.items.size(); ++i) {
        int y = area.top + (i - s.top) * height;
        // A last row that would be cut off is left out. The top row is drawn even so, clipped to
        // the area, so a very low list still shows something.
        if (y + height > area.bottom && i > s.top) break;
        RECT row{area.left, (int16_t)y, area.right, (int16_t)std::min<int>(y + height, area.bottom)};
        bool selected = i == s.selection;
        if (selected) paint::selection_fill(dc, row);
        SetTextColor(dc, selected ? paint::kHighlight : colours.text);
        SetBkColor(dc, selected ? paint::kSelection : colours.back);
        RECT text = row;
        text.left = (int16_t)(text.left + 2);
        const std::string& item = s.items[(size_t)i];
        DrawText(dc, item.c_str(), (int)item.size(), &text, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
        if (selected && focused) paint::focus_rect(dc, row);
    }
    SelectObject(dc, former);
    if (shows_bar(window, s)) s.bar.paint(dc, false);
}

// Copies the text with its terminating zero but returns the length without it. An empty item gives
// 0, which stays distinct from LB_ERR.
LRESULT get_text(const ListState& s, int index, LPARAM buffer_param) {
    if (index < 0 || index >= (int)s.items.size()) return LB_ERR;
    char* buffer = param_buffer(buffer_param);
    if (!buffer) return LB_ERR;
    // As in Windows, the caller's buffer must hold LB_GETTEXTLEN + 1 characters.
    const std::string& item = s.items[(size_t)index];
    std::memcpy(buffer, item.c_str(), item.size() + 1);
    return (LRESULT)item.size();
}

}  // namespace

LRESULT listbox_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    POINT point = point_param(lParam);
    switch (message) {
    case WM_PAINT:
        return paint_control(window, paint_list);
    case LB_ADDSTRING:
        return add(window, states().of(window), param_text(lParam));
    case LB_INSERTSTRING:
        return insert(window, states().of(window), (int16_t)wParam, param_text(lParam));
    case LB_DELETESTRING: {
        ListState& s = states().of(window);
        int index = (int16_t)wParam;
        if (index < 0 || index >= (int)s.items.size()) return LB_ERR;
        s.items.erase(s.items.begin() + index);
        if (s.selection == index) s.selection = -1;
        else if (s.selection > index) --s.selection;
        update_bar(window, s);
        InvalidateRect(window, nullptr, FALSE);
        return (LRESULT)s.items.size();
    }
    case LB_RESETCONTENT: {
        ListState& s = states().of(window);
        s.items.clear();
        s.selection = -1;
        s.top = 0;
        update_bar(window, s);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    case LB_SETCURSEL:
        return set_selection(window, states().of(window), (int16_t)wParam);
    case LB_GETCURSEL: {
        int selection = states().of(window).selection;
        return selection < 0 ? LB_ERR : selection;
    }
    case LB_GETTEXT:
        return get_text(states().of(window), (int16_t)wParam, lParam);
    case LB_GETTEXTLEN: {
        ListState& s = states().of(window);
        int index = (int16_t)wParam;
        return index < 0 || index >= (int)s.items.size() ? LB_ERR : (LRESULT)s.items[(size_t)index].size();
    }
    case LB_GETCOUNT:
        return (LRESULT)states().of(window).items.size();
    case LB_FINDSTRING:
        return find(states().of(window), (int16_t)wParam, param_text(lParam));
    case LB_SELECTSTRING: {
        ListState& s = states().of(window);
        LRESULT found = find(s, (int16_t)wParam, param_text(lParam));
        if (found != LB_ERR) set_selection(window, s, (int)found);
        return found;
    }
    case LB_DIR:
        return fill_directory_list(window, LB_ADDSTRING, (UINT)wParam, param_text(lParam));
    case kListSetNotify:
        states().of(window).notify = (HWND)wParam;
        return 0;
    case kListDropMode: {
        ListState& s = states().of(window);
        s.dropped = wParam != 0;
        s.tracking = false;
        if (s.dropped) {
            ensure_visible(window, s, s.selection);
            SetCapture(window);
        } else if (GetCapture() == window) {
            ReleaseCapture();
        }
        return 0;
    }
    case WM_KEYDOWN:
        if (IsWindowEnabled(window)) key_down(window, states().of(window), wParam);
        return 0;
    case WM_CHAR:
        if (IsWindowEnabled(window)) key_char(window, states().of(window), (char)wParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (IsWindowEnabled(window))
            mouse_down(window, states().of(window), point, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        mouse_move(window, states().of(window), point);
        return 0;
    case WM_LBUTTONUP:
        mouse_up(window, states().of(window), point);
        return 0;
    case WM_TIMER:
        if (wParam == ScrollModel::kRepeatTimer)
            states().of(window).bar.repeat(window, own_bar_sender(window));
        return 0;
    case WM_VSCROLL:
        vertical_scroll(window, states().of(window), (int)wParam, (int16_t)LOWORD(lParam));
        return 0;
    case kMouseWheel:
        wheel(window, states().of(window), (int16_t)wParam);
        return 0;
    case WM_GETDLGCODE:
        return kWantArrows | kWantChars;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    return default_control_procedure(states(), window, message, wParam, lParam);
}

}  // namespace glim::user::dialogs
