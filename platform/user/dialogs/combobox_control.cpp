// The COMBOBOX class. A simple combo (CBS_SIMPLE) is an edit field above a list box, both
// its own child windows; a drop-down list (CBS_DROPDOWNLIST) shows the selected item with a
// button, and its list is a list box in a popup window that opens on a click, Alt+Down or
// F4 and closes when an item is chosen. The items live in that list box; CB_ messages go on
// to it, and its notifications come back as CBN_ ones.
#include <algorithm>

#include "user/dialogs/control_messages.h"
#include "user/dialogs/control_paint.h"
#include "user/dialogs/control_state.h"
#include "user/dialogs/controls.h"
#include "user/dialogs/dialog_manager.h"
#include "user/dialogs/list_messages.h"

namespace glim::user::dialogs {

namespace {

// Ids of the two children of a simple combo. The popup list of a drop-down is created with 0
// instead.
constexpr int kListId = 1000;
constexpr int kEditId = 1001;

// What the class remembers for each combo. The items and the selection are not copied here: they
// are asked of the list each time.
struct ComboState {
    // A child window in a simple combo; in a drop-down a popup that WM_DESTROY has to destroy by
    // hand.
    HWND list = 0;
    HWND edit = 0;  // simple combos only
    HFONT font = 0;
    int full_height = 0;  // the template's height, the dropped list included
    // The selection the parent last heard of or the program last set. It decides whether a change
    // is news, and a cancelled list returns to it.
    int notified_selection = -1;
    bool dropped = false;
};

StateMap<ComboState>& states() {
    static StateMap<ComboState> map;
    return map;
}

// The low two style bits hold the kind as a number.
DWORD kind_of(HWND window) { return (DWORD)GetWindowLong(window, GWL_STYLE) & 0x03; }
bool is_simple(HWND window) { return kind_of(window) == CBS_SIMPLE; }

// One line of text plus 8 pixels for border and padding: a line of 13 gives a field of 21.
int field_height(const ComboState& s) { return paint::line_height(s.font) + 8; }

// -1 means no selection, also when there is no list.
int current_selection(const ComboState& s) {
    return s.list ? (int)SendMessage(s.list, LB_GETCURSEL, 0, 0) : -1;
}

// Asks for the length first, and an index the list refuses gives an empty string. The buffer has
// one byte more for the terminator, which is cut off again before returning.
std::string item_text(const ComboState& s, int index) {
    if (!s.list || index < 0) return {};
    LRESULT length = SendMessage(s.list, LB_GETTEXTLEN, (WPARAM)index, 0);
    if (length < 0) return {};
    std::string text((size_t)length + 1, '\0');
    SendMessage(s.list, LB_GETTEXT, (WPARAM)index, text_param(text.data()));
    text.resize((size_t)length);
    return text;
}

// Puts the children where they belong for the current font.
void layout(HWND window, ComboState& s) {
    RECT client;
    GetClientRect(window, &client);
    int width = client.right - client.left;
    int field = field_height(s);
    if (is_simple(window)) {
        if (s.edit) MoveWindow(s.edit, 0, 0, width, field, TRUE);
        // The list starts one pixel up so that the two borders share a line. With a full height of
        // 100 and a field of 21 it begins at 20, is 80 high and ends at 100.
        if (s.list) MoveWindow(s.list, 0, field - 1, width, std::max(field, s.full_height - field + 1), TRUE);
        return;
    }
    // A drop-down shrinks to its field. The template's height lives on in full_height, where
    // drop_down uses it as the limit for the open list.
    SetWindowPos(window, 0, 0, 0, width, field, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Answers WM_CREATE. The children are made 10 by 10 and get their real places from layout at the
// end, which needs their handles and full_height to be set.
void create_children(HWND window, ComboState& s, LPARAM create_param) {
    auto* create = static_cast<CREATESTRUCT*>(ParamPointer(create_param));
    HINSTANCE instance = create ? create->hInstance : 0;
    s.full_height = create ? create->cy : 0;
    // Sorting is done by the list, so the combo's CBS_SORT is handed down as LBS_SORT.
    DWORD sort = (GetWindowLong(window, GWL_STYLE) & CBS_SORT) ? LBS_SORT : 0;
    if (is_simple(window)) {
        s.edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 10, 10,
                              window, (HMENU)kEditId, instance, nullptr);
        s.list = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | sort,
                              0, 0, 10, 10, window, (HMENU)kListId, instance, nullptr);
    } else {
        // A popup, so that it can reach beyond the dialog's edge, and without WS_VISIBLE, so that
        // it starts hidden.
        s.list = CreateWindow("LISTBOX", "", WS_POPUP | WS_BORDER | WS_VSCROLL | sort, 0, 0, 10, 10,
                              top_level_of(window), 0, instance, nullptr);
        // The popup's owner is the top-level window, not the combo, so the list is given the
        // combo's handle for its notifications.
        if (s.list) SendMessage(s.list, kListSetNotify, window, 0);
    }
    layout(window, s);
}

void close_up(HWND window, ComboState& s) {
    if (!s.dropped) return;
    // Cleared before any message goes out: a nested call, for instance through a focus change,
    // returns at once.
    s.dropped = false;
    // The popup has an owner of its own and may already be gone with it, hence the IsWindow test.
    if (s.list && IsWindow(s.list)) {
        SendMessage(s.list, kListDropMode, 0, 0);
        ShowWindow(s.list, SW_HIDE);
    }
    InvalidateRect(window, nullptr, FALSE);
}

void drop_down(HWND window, ComboState& s) {
    if (s.dropped || !s.list || is_simple(window) || !IsWindowEnabled(window)) return;
    if (GetFocus() != window) SetFocus(window);
    notify_parent(window, CBN_DROPDOWN);
    RECT client;
    GetClientRect(window, &client);
    POINT below{0, client.bottom};
    ClientToScreen(window, &below);
    // The template's height holds the field and the list; the list takes whole rows of it,
    // within its frame, so that no row it shows stands empty while entries remain.
    int count = (int)SendMessage(s.list, LB_GETCOUNT, 0, 0);
    int item = paint::line_height(s.font);
    const int frame = 2;
    int room_rows = std::max(2, (s.full_height - (client.bottom - client.top) - frame) / item);
    int rows = std::min(std::max(1, count), room_rows);
    SetWindowPos(s.list, HWND_TOP, below.x, below.y, client.right - client.left, rows * item + frame,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    s.dropped = true;
    SendMessage(s.list, kListDropMode, 1, 0);
    InvalidateRect(window, nullptr, FALSE);
}

// Brings the edit field and the display up to date in any case, but tells the parent only when the
// selection differs from the one it last heard of.
void selection_changed(HWND window, ComboState& s) {
    int selection = current_selection(s);
    if (s.edit) {
        std::string text = item_text(s, selection);
        SendMessage(s.edit, WM_SETTEXT, 0, text_param(text.c_str()));
    }
    InvalidateRect(window, nullptr, FALSE);
    if (selection == s.notified_selection) return;
    // Recorded before the parent is told, so that a selection the parent sets in its handler is
    // not overwritten afterwards.
    s.notified_selection = selection;
    notify_parent(window, CBN_SELCHANGE);
}

void from_child(HWND window, ComboState& s, WORD code) {
    switch (code) {
    case LBN_SELCHANGE: selection_changed(window, s); break;
    case LBN_DBLCLK: notify_parent(window, CBN_DBLCLK); break;
    case EN_CHANGE: notify_parent(window, CBN_EDITCHANGE); break;
    // The list is closed first, so the parent's handler for the change finds the combo already
    // shut.
    case kListChosen:
        close_up(window, s);
        selection_changed(window, s);
        break;
    case kListCancelled:
        close_up(window, s);
        // Takes back what was highlighted while the list was open; -1 leaves nothing selected.
        SendMessage(s.list, LB_SETCURSEL, (WPARAM)s.notified_selection, 0);
        break;
    }
}

// Keys for a drop-down; in a simple combo the children take their own. Alt with Up or Down, or F4,
// opens and closes the list.
void key_down(HWND window, ComboState& s, WPARAM key, bool alt) {
    if (is_simple(window)) return;
    // VK_F1 + 3 is F4, the function keys being numbered in sequence.
    if ((alt && (key == VK_DOWN || key == VK_UP)) || key == VK_F1 + 3) {
        if (s.dropped)
            close_up(window, s);
        else
            drop_down(window, s);
        return;
    }
    if (alt) return;
    // These end the open list and go no further, so the Return that closes it is not also passed
    // on to the list.
    if (s.dropped && (key == VK_RETURN || key == VK_ESCAPE || key == VK_TAB)) {
        close_up(window, s);
        return;
    }
    // Other keys go to the list even while it is hidden, since the selection is kept there.
    if (s.list) SendMessage(s.list, WM_KEYDOWN, key, 0);
}

void paint_combo(HWND window, HDC dc) {
    ComboState& s = states().of(window);
    RECT client;
    GetClientRect(window, &client);
    if (is_simple(window)) {
        // The edit field and the list paint themselves; only the ground behind them is left to the
        // combo.
        paint::fill(dc, client, paint::face_brush());
        return;
    }
    paint::fill(dc, client, paint::white_brush());
    paint::frame(dc, client, paint::black_brush());
    // The button is as wide as a scroll bar, or 16 if the system gives no width, but no wider than
    // the field is high: at a height of 12 it is 12.
    int button = std::min<int>(client.bottom - client.top, GetSystemMetrics(SM_CXVSCROLL) > 0 ? GetSystemMetrics(SM_CXVSCROLL) : 16);
    RECT box{(int16_t)(client.right - button), client.top, client.right, client.bottom};
    paint::frame(dc, box, paint::black_brush());
    InflateRect(&box, -1, -1);
    paint::fill(dc, box, paint::face_brush());
    if (s.dropped) {
        paint::frame(dc, box, paint::shadow_brush());
    } else {
        paint::bevel(dc, box, true, 1);
    }
    RECT arrow_box = box;
    // Moves the arrow up to make room for the bar below it, which is 7 pixels wide and 1 high.
    arrow_box.bottom = (int16_t)(arrow_box.bottom - 2);
    paint::arrow(dc, arrow_box, paint::Arrow::Down, IsWindowEnabled(window));
    int middle = (box.left + box.right) / 2;
    paint::fill(dc, middle - 3, box.bottom - 4, middle + 4, box.bottom - 3,
                IsWindowEnabled(window) ? paint::black_brush() : paint::shadow_brush());

    RECT field{(int16_t)(client.left + 2), (int16_t)(client.top + 2), (int16_t)(client.right - button - 1),
               (int16_t)(client.bottom - 2)};
    // While the list is open the highlight belongs there, so the field is drawn plain.
    bool focused = GetFocus() == window && !s.dropped;
    std::string text = item_text(s, current_selection(s));
    HFONT former = paint::use_font(dc, s.font);
    SetBkMode(dc, TRANSPARENT);
    if (focused) paint::selection_fill(dc, field);
    SetTextColor(dc, !IsWindowEnabled(window) ? paint::kGreyText : focused ? paint::kHighlight : paint::kText);
    RECT label = field;
    label.left = (int16_t)(label.left + 2);
    // DT_NOPREFIX keeps an ampersand in an item as it is instead of underlining the next letter.
    DrawText(dc, text.c_str(), (int)text.size(), &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (focused) paint::focus_rect(dc, field);
    SelectObject(dc, former);
}

// CB_ messages that are LB_ messages of the held list.
UINT list_message(UINT message) {
    // Zero means not forwarded. CB_SETCURSEL and CB_SELECTSTRING are left out on purpose of this
    // table: besides the list they must update the edit field and notified_selection.
    switch (message) {
    case CB_ADDSTRING: return LB_ADDSTRING;
    case CB_INSERTSTRING: return LB_INSERTSTRING;
    case CB_DELETESTRING: return LB_DELETESTRING;
    case CB_GETCOUNT: return LB_GETCOUNT;
    case CB_GETCURSEL: return LB_GETCURSEL;
    case CB_GETLBTEXT: return LB_GETTEXT;
    case CB_GETLBTEXTLEN: return LB_GETTEXTLEN;
    case CB_FINDSTRING: return LB_FINDSTRING;
    case CB_DIR: return LB_DIR;
    default: return 0;
    }
}

}  // namespace

LRESULT combobox_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The parameters pass unchanged, as both families of messages take the same ones. Without a
    // list the answer is CB_ERR.
    if (UINT forwarded = list_message(message)) {
        ComboState& s = states().of(window);
        LRESULT result = s.list ? SendMessage(s.list, forwarded, wParam, lParam) : CB_ERR;
        // Pure queries leave the picture alone; the others may change the items or the selection,
        // so the field is redrawn.
        if (message != CB_GETCOUNT && message != CB_GETCURSEL && message != CB_GETLBTEXT &&
            message != CB_GETLBTEXTLEN && message != CB_FINDSTRING)
            InvalidateRect(window, nullptr, FALSE);
        return result;
    }
    switch (message) {
    case WM_CREATE:
        create_children(window, states().of(window), lParam);
        return 0;
    case WM_PAINT:
        return paint_control(window, paint_combo);
    case CB_SETCURSEL:
    case CB_SELECTSTRING: {
        ComboState& s = states().of(window);
        if (!s.list) return CB_ERR;
        LRESULT result = SendMessage(s.list, message == CB_SETCURSEL ? LB_SETCURSEL : LB_SELECTSTRING,
                                     wParam, lParam);
        // A selection set by the program is recorded without CBN_SELCHANGE. Read back from the
        // list rather than taken from wParam, it is right for a failed call and for a search by
        // text too.
        s.notified_selection = current_selection(s);
        if (s.edit) {
            std::string text = item_text(s, s.notified_selection);
            SendMessage(s.edit, WM_SETTEXT, 0, text_param(text.c_str()));
        }
        InvalidateRect(window, nullptr, FALSE);
        return result;
    }
    case CB_RESETCONTENT: {
        ComboState& s = states().of(window);
        if (s.list) SendMessage(s.list, LB_RESETCONTENT, 0, 0);
        if (s.edit) SendMessage(s.edit, WM_SETTEXT, 0, text_param(""));
        // With the items gone the old index means nothing; left in place, choosing the same index
        // in the new list would not be reported.
        s.notified_selection = -1;
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    case CB_SHOWDROPDOWN:
        if (wParam)
            drop_down(window, states().of(window));
        else
            close_up(window, states().of(window));
        return TRUE;
    case CB_LIMITTEXT:
        if (HWND edit = states().of(window).edit) SendMessage(edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL:
        if (HWND edit = states().of(window).edit) return SendMessage(edit, EM_GETSEL, 0, 0);
        return CB_ERR;
    case CB_SETEDITSEL:
        if (HWND edit = states().of(window).edit) return SendMessage(edit, EM_SETSEL, 0, lParam);
        return CB_ERR;
    // Without an edit field this falls through to the default handling at the end.
    case WM_SETTEXT:
        if (HWND edit = states().of(window).edit) return SendMessage(edit, message, wParam, lParam);
        break;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        ComboState& s = states().of(window);
        if (s.edit) return SendMessage(s.edit, message, wParam, lParam);
        // A drop-down has no text of its own, so it gives that of the selected item, or an empty
        // string if there is none.
        std::string text = item_text(s, current_selection(s));
        if (message == WM_GETTEXTLENGTH) return (LRESULT)text.size();
        return copy_text_to_buffer(text, wParam, lParam);
    }
    case WM_COMMAND:
        // In the 16-bit layout the notification code is the high word of lParam. The sender is not
        // looked at, so list and edit field are told apart by their codes alone.
        from_child(window, states().of(window), HIWORD(lParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        ComboState& s = states().of(window);
        if (!IsWindowEnabled(window) || is_simple(window)) return 0;
        if (s.dropped)
            close_up(window, s);
        else
            drop_down(window, s);
        return 0;
    }
    case WM_KEYDOWN:
        if (IsWindowEnabled(window)) key_down(window, states().of(window), wParam, false);
        return 0;
    case WM_SYSKEYDOWN:
        // Other Alt combinations go on to the default handling.
        if (IsWindowEnabled(window) && (wParam == VK_DOWN || wParam == VK_UP)) {
            key_down(window, states().of(window), wParam, true);
            return 0;
        }
        break;
    case WM_CHAR: {
        ComboState& s = states().of(window);
        if (!is_simple(window) && s.list && IsWindowEnabled(window)) SendMessage(s.list, WM_CHAR, wParam, lParam);
        return 0;
    }
    case WM_GETDLGCODE:
        // While open it claims all keys, so that Return, Escape and Tab close the list instead of
        // being used by the dialog.
        return kWantArrows | kWantChars | (states().of(window).dropped ? kWantAllKeys : 0);
    case WM_SETFOCUS: {
        ComboState& s = states().of(window);
        if (s.edit) {
            // A simple combo never keeps the focus: it goes to the edit field, with 0 to -1
            // selecting the whole text.
            SetFocus(s.edit);
            SendMessage(s.edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
        }
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    case WM_KILLFOCUS: {
        ComboState& s = states().of(window);
        // wParam is the window that receives the focus. Going to the combo's own list must not
        // close it.
        if ((HWND)wParam != s.list) close_up(window, s);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    case WM_ENABLE:
        if (HWND edit = states().of(window).edit) EnableWindow(edit, wParam != 0);
        // The popup list is left enabled; drop_down refuses to open it while the combo is
        // disabled.
        if (HWND list = states().of(window).list; list && is_simple(window)) EnableWindow(list, wParam != 0);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_SETFONT: {
        ComboState& s = states().of(window);
        // Stored before layout runs, because the height of the field is worked out from it.
        s.font = (HFONT)wParam;
        if (s.edit) SendMessage(s.edit, WM_SETFONT, wParam, lParam);
        if (s.list) SendMessage(s.list, WM_SETFONT, wParam, lParam);
        layout(window, s);
        if (LOWORD(lParam)) InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    case WM_DESTROY: {
        // The popup list is not a child: it goes with its combo.
        ComboState& s = states().of(window);
        if (!is_simple(window) && s.list && IsWindow(s.list)) DestroyWindow(s.list);
        // Messages that still arrive during destruction then find no list and take their empty
        // answers.
        s.list = 0;
        return 0;
    }
    }
    // Reached by messages without a case above and by those that break out of theirs.
    return default_control_procedure(states(), window, message, wParam, lParam);
}

}  // namespace glim::user::dialogs
