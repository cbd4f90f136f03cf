// The EDIT class. Single-line fields: typing through WM_CHAR, Backspace, Delete, Home, End,
// Left and Right (Shift extends the selection), a limit (EM_LIMITTEXT), ES_PASSWORD masks,
// ES_UPPERCASE, and horizontal scrolling that keeps the caret in view. Multi-line fields
// are read-only views: the text wrapped at the field's width, scrolled by a vertical bar
// and the keyboard. Every change of the text reaches the parent as EN_CHANGE.
#include <algorithm>
#include <cctype>
#include <memory>

#include "user/dialogs/control_messages.h"
#include "user/dialogs/control_paint.h"
#include "user/dialogs/control_state.h"
#include "user/dialogs/controls.h"
#include "user/dialogs/dialog_manager.h"
#include "user/dialogs/edit_layout.h"
#include "user/dialogs/scroll_model.h"

namespace glim::user::dialogs {

namespace {

// Positions up to this limit fit the signed 16-bit words in which EM_SETSEL receives them.
constexpr int kDefaultLimit = 30000;
constexpr int kMargin = 2;

// One record per edit window. Anchor and caret are character offsets from 0 to text.size(), and
// either may be the larger. Code that changes the text of a field already in use has to go through
// changed(), or the cached layout stays stale and the parent is not told.
struct EditState {
    std::string text;
    int anchor = 0;  // the selection runs from anchor to caret
    int caret = 0;
    int limit = kDefaultLimit;
    int first_visible = 0;  // single line: first character shown
    int top_line = 0;       // multi-line: first line shown
    bool tracking = false;
    HFONT font = 0;
    ScrollModel bar;
    // The wrapped lines of the last layout and what they were made from.
    std::shared_ptr<const EditLayout> layout;
    unsigned text_version = 0;
    // Differs from the starting text_version, so a new record never passes for one with a current
    // layout.
    unsigned layout_version = ~0u;
    int layout_width = -1, layout_height = -1;
    HFONT layout_font = 0;
};

StateMap<EditState>& states() {
    static StateMap<EditState> map;
    return map;
}

DWORD style_of(HWND window) { return (DWORD)GetWindowLong(window, GWL_STYLE); }
bool is_multiline(HWND window) { return style_of(window) & ES_MULTILINE; }
bool is_read_only(HWND window) { return style_of(window) & ES_READONLY; }

int selection_start(const EditState& s) { return std::min(s.anchor, s.caret); }
int selection_end(const EditState& s) { return std::max(s.anchor, s.caret); }

// Gives one star per character, so offsets into the shown text are also offsets into the real one.
// Measuring, hit testing and painting work on this string.
std::string shown_text(HWND window, const EditState& s) {
    if (style_of(window) & ES_PASSWORD) return std::string(s.text.size(), '*');
    return s.text;
}

std::string converted(HWND window, std::string text) {
    DWORD style = style_of(window);
    for (char& c : text) {
        if (style & ES_UPPERCASE) c = (char)std::toupper((unsigned char)c);
        if (style & ES_LOWERCASE) c = (char)std::tolower((unsigned char)c);
    }
    return text;
}

// The text area inside the border, left of a vertical bar.
RECT text_area(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    DWORD style = style_of(window);
    if (style & WS_BORDER) InflateRect(&r, -1, -1);
    // The bar's strip is reserved whenever the style asks for a bar, even if the text fits, so the
    // wrapping width does not depend on whether scrolling is needed.
    if ((style & ES_MULTILINE) && (style & WS_VSCROLL)) {
        int width = GetSystemMetrics(SM_CXVSCROLL);
        r.right = (int16_t)(r.right - (width > 0 ? width : 16));
    }
    InflateRect(&r, -kMargin, -1);
    return r;
}

// Runs on each paint and sets the bar's place, range and enabled state from the layout. It also
// pulls top_line back into range after the text or the size changed, so it has to come before the
// lines are drawn.
void update_bar(HWND window, EditState& s, const EditLayout& layout) {
    if (!(style_of(window) & WS_VSCROLL)) return;
    RECT client;
    GetClientRect(window, &client);
    if (style_of(window) & WS_BORDER) InflateRect(&client, -1, -1);
    int width = GetSystemMetrics(SM_CXVSCROLL);
    s.bar.vertical = true;
    s.bar.area = client;
    s.bar.area.left = (int16_t)(client.right - (width > 0 ? width : 16));
    // The largest top line that still fills the view: 40 lines with 12 visible give 28. A text
    // that fits gives 0, which disables the bar.
    int last_top = std::max(0, layout.line_count() - layout.visible_lines());
    s.bar.set_range(0, last_top);
    s.bar.enabled = last_top > 0 && IsWindowEnabled(window);
    s.top_line = std::clamp(s.top_line, 0, last_top);
    s.bar.position = s.top_line;
}

// Laid out again only when the text, the font or the size changed: a long help text would
// otherwise be wrapped on every key and every paint.
const EditLayout& layout_of(HWND window, EditState& s) {
    RECT area = text_area(window);
    int width = area.right - area.left, height = area.bottom - area.top;
    if (!s.layout || s.layout_version != s.text_version || s.layout_width != width ||
        s.layout_height != height || s.layout_font != s.font) {
        // Made from the shown text, so a password field is measured by its stars. The reference
        // returned below is valid only until the next rebuild, so it should not be kept across a
        // change of text, font or size.
        s.layout = std::make_shared<EditLayout>(s.font, shown_text(window, s), width, height,
                                                is_multiline(window));
        s.layout_version = s.text_version;
        s.layout_width = width;
        s.layout_height = height;
        s.layout_font = s.font;
    }
    return *s.layout;
}

// Scrolls a single-line field so that the caret is in view.
void keep_caret_visible(HWND window, EditState& s) {
    if (is_multiline(window)) return;
    RECT area = text_area(window);
    int width = area.right - area.left;
    std::string shown = shown_text(window, s);
    s.first_visible = std::clamp(s.first_visible, 0, (int)shown.size());
    // A text that fits again (a long one replaced by a short one) shows from its start.
    if (paint::text_width(s.font, shown) <= width - 1) s.first_visible = 0;
    // The caret left of the view pulls the view to it. The loop handles the other side, dropping
    // characters from the left until the text up to the caret fits; the one pixel held back is the
    // width of the caret that paint_edit draws.
    if (s.caret < s.first_visible) s.first_visible = s.caret;
    while (s.first_visible < s.caret &&
           paint::text_width(s.font, shown.substr(s.first_visible, s.caret - s.first_visible)) > width - 1)
        ++s.first_visible;
}

// The common end of an edit. The version goes up first so that the next layout_of rebuilds, and
// the parent is notified last, when text, caret and view agree. A parent that answers EN_CHANGE by
// setting this field's text gets another EN_CHANGE from inside the first.
void changed(HWND window, EditState& s) {
    ++s.text_version;
    keep_caret_visible(window, s);
    InvalidateRect(window, nullptr, FALSE);
    notify_parent(window, EN_CHANGE);
}

// Accepts offsets outside the text and clamps them, so callers can pass caret - 1 or caret + 1
// without checking the ends. It sends no notification, as the text stays the same.
void set_selection(HWND window, EditState& s, int anchor, int caret) {
    int length = (int)s.text.size();
    s.anchor = std::clamp(anchor, 0, length);
    s.caret = std::clamp(caret, 0, length);
    keep_caret_visible(window, s);
    InvalidateRect(window, nullptr, FALSE);
}

// Only edits the record: the caller must call changed() afterwards. Returns false when nothing was
// selected, which tells Backspace and Delete to remove a single character instead.
bool delete_selection(EditState& s) {
    int start = selection_start(s), end = selection_end(s);
    if (start == end) return false;
    s.text.erase((size_t)start, (size_t)(end - start));
    s.anchor = s.caret = start;
    return true;
}

void type_character(HWND window, EditState& s, char c) {
    if (is_read_only(window)) return;
    if (c == '\b') {
        if (!delete_selection(s)) {
            if (s.caret == 0) return;
            s.text.erase((size_t)s.caret - 1, 1);
            s.anchor = --s.caret;
        }
        changed(window, s);
        return;
    }
    if ((unsigned char)c < 0x20 || c == 0x7F || is_multiline(window)) return;
    // The selection is about to be replaced, so it does not count. With a limit of 8 and 8
    // characters, 3 of them selected, kept is 5 and the key is accepted; with none selected, 9
    // exceeds 8. The test comes before the deletion so that a refused key leaves the selection
    // alone.
    int kept = (int)s.text.size() - (selection_end(s) - selection_start(s));
    if (kept + 1 > s.limit) {
        notify_parent(window, EN_MAXTEXT);
        return;
    }
    delete_selection(s);
    s.text.insert((size_t)s.caret, 1, converted(window, std::string(1, c))[0]);
    s.anchor = ++s.caret;
    changed(window, s);
}

void scroll_lines(HWND window, EditState& s, int top) {
    const EditLayout& layout = layout_of(window, s);
    int last_top = std::max(0, layout.line_count() - layout.visible_lines());
    int clamped = std::clamp(top, 0, last_top);
    // No repaint when the view is already at the end it is being scrolled towards.
    if (clamped == s.top_line) return;
    s.top_line = clamped;
    InvalidateRect(window, nullptr, FALSE);
}

void multiline_key(HWND window, EditState& s, WPARAM key) {
    const EditLayout& layout = layout_of(window, s);
    int page = std::max(1, layout.visible_lines() - 1);
    switch (key) {
    case VK_UP: scroll_lines(window, s, s.top_line - 1); break;
    case VK_DOWN: scroll_lines(window, s, s.top_line + 1); break;
    case VK_PRIOR: scroll_lines(window, s, s.top_line - page); break;
    case VK_NEXT: scroll_lines(window, s, s.top_line + page); break;
    case VK_HOME: scroll_lines(window, s, 0); break;
    // Past the end on purpose; scroll_lines clamps it to the last top line.
    case VK_END: scroll_lines(window, s, layout.line_count()); break;
    }
}

void key_down(HWND window, EditState& s, WPARAM key) {
    if (is_multiline(window)) {
        multiline_key(window, s, key);
        return;
    }
    bool extend = shift_pressed();
    int length = (int)s.text.size();
    // With Shift the anchor stays and only the caret moves; otherwise both go to the same place
    // and the selection collapses.
    auto move_to = [&](int caret) { set_selection(window, s, extend ? s.anchor : caret, caret); };
    switch (key) {
    case VK_LEFT:
        // Without Shift, an arrow key on a selection goes to its edge and not one step further.
        // With anchor 2 and caret 5, Left gives 2 and Right gives 5, while Shift+Left keeps the
        // anchor and moves the caret to 4.
        if (!extend && s.anchor != s.caret)
            move_to(selection_start(s));
        else
            move_to(s.caret - 1);
        break;
    case VK_RIGHT:
        if (!extend && s.anchor != s.caret)
            move_to(selection_end(s));
        else
            move_to(s.caret + 1);
        break;
    case VK_HOME: move_to(0); break;
    case VK_END: move_to(length); break;
    case VK_DELETE:
        if (is_read_only(window)) break;
        if (!delete_selection(s)) {
            if (s.caret >= length) break;
            s.text.erase((size_t)s.caret, 1);
        }
        changed(window, s);
        break;
    }
}

int character_at(HWND window, EditState& s, LPARAM point) {
    RECT area = text_area(window);
    // The cast keeps the sign: while the mouse is captured, the pointer can be left of the window,
    // and the result is then first_visible.
    int x = (int16_t)LOWORD(point) - area.left;
    std::string shown = shown_text(window, s);
    int index = s.first_visible;
    // The boundary nearest to the point.
    while (index < (int)shown.size()) {
        int left = paint::text_width(s.font, shown.substr(s.first_visible, index - s.first_visible));
        int right = paint::text_width(s.font, shown.substr(s.first_visible, index + 1 - s.first_visible));
        // The midpoint of a character decides its side. With characters 8 pixels wide, x = 3 is
        // below 4 and gives the boundary before the first one; x = 5 passes it, is below 12 and
        // gives the boundary after it.
        if (x < (left + right) / 2) break;
        ++index;
    }
    return index;
}

void mouse_down(HWND window, EditState& s, LPARAM point) {
    // SetFocus sends WM_SETFOCUS to this procedure, and through it EN_SETFOCUS to the parent,
    // before the click is handled.
    if (GetFocus() != window) SetFocus(window);
    if (is_multiline(window)) {
        if (s.bar.enabled) {
            s.bar.mouse_down(window, point_param(point), own_bar_sender(window));
        }
        return;
    }
    int index = character_at(window, s, point);
    set_selection(window, s, shift_pressed() ? s.anchor : index, index);
    s.tracking = true;
    // Capture keeps the moves and the button release coming here when the pointer leaves the
    // field, so tracking is ended by WM_LBUTTONUP.
    SetCapture(window);
}

void vertical_scroll(HWND window, EditState& s, int code, int position) {
    const EditLayout& layout = layout_of(window, s);
    int page = std::max(1, layout.visible_lines() - 1);
    switch (code) {
    case SB_LINEUP: scroll_lines(window, s, s.top_line - 1); break;
    case SB_LINEDOWN: scroll_lines(window, s, s.top_line + 1); break;
    case SB_PAGEUP: scroll_lines(window, s, s.top_line - page); break;
    case SB_PAGEDOWN: scroll_lines(window, s, s.top_line + page); break;
    case SB_THUMBTRACK:
    // The position is used as a line number directly, since update_bar sets the bar's range to 0
    // up to the last top line.
    case SB_THUMBPOSITION: scroll_lines(window, s, position); break;
    case SB_TOP: scroll_lines(window, s, 0); break;
    case SB_BOTTOM: scroll_lines(window, s, layout.line_count()); break;
    }
}

// Draws a multi-line text line by line from top_line, and a single line as up to three pieces:
// before, inside and after the selection. The caret is drawn here as well, so whatever moves it
// has to invalidate the window.
void paint_edit(HWND window, HDC dc) {
    EditState& s = states().of(window);
    TextColours colours = paint_field_background(window, GetParent(window), dc, CTLCOLOR_EDIT);

    HFONT former = paint::use_font(dc, s.font);
    RECT area = text_area(window);
    const EditLayout& layout = layout_of(window, s);
    update_bar(window, s, layout);
    std::string shown = shown_text(window, s);
    int line_height = layout.line_height();
    bool focused = GetFocus() == window;
    // Without the focus the selection is drawn as empty, though the record keeps it for when the
    // focus returns.
    int sel_start = focused ? selection_start(s) : 0;
    int sel_end = focused ? selection_end(s) : 0;
    SetBkMode(dc, OPAQUE);

    HRGN clip = CreateRectRgnIndirect(&area);
    SelectClipRgn(dc, clip);
    // Selecting a clip region copies it, so the handle can be deleted at once.
    DeleteObject(clip);
    auto draw_piece = [&](int x, int y, int from, int to, bool selected) {
        if (to <= from) return x;
        SetTextColor(dc, selected ? paint::kHighlight : colours.text);
        SetBkColor(dc, selected ? paint::kSelection : colours.back);
        TextOut(dc, x, y, shown.c_str() + from, to - from);
        return x + paint::text_width(s.font, shown.substr((size_t)from, (size_t)(to - from)));
    };
    if (is_multiline(window)) {
        for (int line = s.top_line; line < layout.line_count(); ++line) {
            int y = area.top + (line - s.top_line) * line_height;
            if (y >= area.bottom) break;
            EditLayout::Line l = layout.line(line);
            draw_piece(area.left, y, l.start, l.start + l.length, false);
        }
    } else {
        int y = area.top + std::max(0, (area.bottom - area.top - line_height) / 2);
        int from = std::min(s.first_visible, (int)shown.size());
        int x = area.left;
        // The bounds are raised to the first visible character. With from 2 and a selection of 0
        // to 4 in 10 characters, the pieces are 2-2, which draws nothing, 2-4 highlighted and 4-10
        // plain.
        x = draw_piece(x, y, from, std::max(from, sel_start), false);
        x = draw_piece(x, y, std::max(from, sel_start), std::max(from, sel_end), true);
        draw_piece(x, y, std::max(from, sel_end), (int)shown.size(), false);
        // The caret appears only with the focus and no selection. The test against from keeps the
        // substring length below from going negative.
        if (focused && sel_start == sel_end && s.caret >= from) {
            int caret_x = area.left + paint::text_width(s.font, shown.substr((size_t)from, (size_t)(s.caret - from)));
            paint::fill(dc, caret_x, y, caret_x + 1, y + line_height, paint::black_brush());
        }
    }
    // The clip has to go before the bar is painted, as the bar lies outside the text area.
    SelectClipRgn(dc, 0);
    SelectObject(dc, former);
    if (style_of(window) & WS_VSCROLL) s.bar.paint(dc, false);
}

// Replaces the text without applying the limit, which is enforced only on typing, and sends
// EN_CHANGE even if the new text equals the old.
void set_text(HWND window, EditState& s, const char* text) {
    s.text = converted(window, text ? text : "");
    s.anchor = s.caret = 0;
    s.first_visible = 0;
    s.top_line = 0;
    changed(window, s);
}

}  // namespace

LRESULT edit_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        auto* create = static_cast<CREATESTRUCT*>(ParamPointer(lParam));
        EditState& s = states().of(window);
        // Stored without changed(), so creation sends no EN_CHANGE. No version step is needed, as
        // no layout has been made from an earlier text.
        s.text = converted(window, create && create->lpszName ? create->lpszName : "");
        return 0;
    }
    case WM_PAINT:
        return paint_control(window, paint_edit);
    case WM_SETTEXT:
        DefWindowProc(window, message, wParam, lParam);
        set_text(window, states().of(window), param_text(lParam));
        return TRUE;
    case WM_GETTEXT:
        return copy_text_to_buffer(states().of(window).text, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return (LRESULT)states().of(window).text.size();
    case WM_CHAR:
        if (IsWindowEnabled(window)) type_character(window, states().of(window), (char)wParam);
        return 0;
    case WM_KEYDOWN:
        if (IsWindowEnabled(window)) key_down(window, states().of(window), wParam);
        return 0;
    case WM_LBUTTONDOWN:
        if (IsWindowEnabled(window)) mouse_down(window, states().of(window), lParam);
        return 0;
    case WM_LBUTTONDBLCLK:
        // Selects the whole field, not a word. These messages arrive because register_classes
        // gives the class CS_DBLCLKS.
        if (IsWindowEnabled(window) && !is_multiline(window)) {
            EditState& s = states().of(window);
            set_selection(window, s, 0, (int)s.text.size());
        }
        return 0;
    case WM_MOUSEMOVE: {
        EditState& s = states().of(window);
        if (s.tracking) {
            int index = character_at(window, s, lParam);
            // The anchor set by the button press stays put and the caret follows the pointer,
            // scrolling the text if needed.
            set_selection(window, s, s.anchor, index);
        } else if (s.bar.is_tracking()) {
            s.bar.mouse_move(point_param(lParam), own_bar_sender(window));
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        EditState& s = states().of(window);
        if (s.tracking) {
            s.tracking = false;
            ReleaseCapture();
        } else if (s.bar.is_tracking()) {
            s.bar.mouse_up(window, own_bar_sender(window));
        }
        return 0;
    }
    case WM_TIMER:
        if (wParam == ScrollModel::kRepeatTimer)
            states().of(window).bar.repeat(window, own_bar_sender(window));
        return 0;
    case WM_VSCROLL:
        vertical_scroll(window, states().of(window), (int)wParam, (int16_t)LOWORD(lParam));
        return 0;
    case EM_LIMITTEXT:
        // Zero restores the default. Text already longer than the new limit is not cut.
        states().of(window).limit = wParam ? (int)wParam : kDefaultLimit;
        return 0;
    case EM_SETSEL: {
        EditState& s = states().of(window);
        int start = (int16_t)LOWORD(lParam), end = (int16_t)HIWORD(lParam);
        int length = (int)s.text.size();
        if (start < 0) {
            set_selection(window, s, s.caret, s.caret);  // -1 removes the selection
            return 0;
        }
        // An end of -1 or beyond the text means its end, so 0 and -1 select everything and leave
        // the caret after the last character.
        if (end < 0 || end > length) end = length;
        set_selection(window, s, start, end);
        return 0;
    }
    case EM_GETSEL: {
        EditState& s = states().of(window);
        // The lower offset goes in the low word whichever way the selection was made: 2 to 5 gives
        // 0x00050002.
        return MAKELONG(selection_start(s), selection_end(s));
    }
    case EM_SETREADONLY: {
        DWORD style = style_of(window);
        // The style bit is the only record of this state and is read again for each key, so the
        // change applies from the next one.
        SetWindowLong(window, GWL_STYLE, (LONG)(wParam ? style | ES_READONLY : style & ~(DWORD)ES_READONLY));
        return TRUE;
    }
    case WM_CLEAR: {
        EditState& s = states().of(window);
        if (!is_read_only(window) && delete_selection(s)) changed(window, s);
        return 0;
    }
    case WM_GETDLGCODE:
        // Tab is not asked for, so the field leaves that key to the dialog's navigation.
        return kWantChars | kHasSetSel | kWantArrows;
    case WM_SETFOCUS:
        // The caret and the highlight depend on the focus, so gaining or losing it needs a
        // repaint.
        InvalidateRect(window, nullptr, FALSE);
        notify_parent(window, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        InvalidateRect(window, nullptr, FALSE);
        notify_parent(window, EN_KILLFOCUS);
        return 0;
    }
    return default_control_procedure(states(), window, message, wParam, lParam);
}

}  // namespace glim::user::dialogs
