// Turning a dialog template into windows: the font and its base units (larger over the show
// on a wide screen), the dialog window sized so that its client area is the template's size,
// one child window per item, then WM_SETFONT, WM_INITDIALOG and the first focus.
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "display/scaled_view.h"
#include "user/dialogs/dialog_manager.h"

namespace glim::user::dialogs {

namespace {

std::unordered_map<HWND, Dialog>& dialogs() {
    static std::unordered_map<HWND, Dialog> table;
    return table;
}

// The dialog record is created before the window exists; WM_NCCREATE claims it.
Dialog* pending_dialog = nullptr;

int to_pixels_x(const Dialog& d, int units) { return units * d.base_x / 4; }
int to_pixels_y(const Dialog& d, int units) { return units * d.base_y / 8; }

HFONT create_template_font(const DialogTemplate& t, int scale) {
    if (!(t.style & DS_SETFONT) || !t.faceName || t.pointSize <= 0) return 0;
    LOGFONT font{};
    // Points to pixels at the 96 dots per inch of a VGA screen, rounded as MulDiv does.
    font.lfHeight = (int16_t)(-((t.pointSize * 96 + 36) / 72) * scale);
    font.lfWeight = FW_BOLD;  // dialog text of Windows 3.1 is bold
    std::strncpy(font.lfFaceName, t.faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&font);
}

// Over the show (a shown owner covering the whole screen; the setup's owner is the same
// window, hidden) a dialog has no desktop window of its own
// that could show it magnified, and the show itself is never scaled: at the scale dialogs
// have on this screen the dialog is made larger itself, in a font that many times the size.
int scale_over_the_show(HWND owner, const Dialog& unscaled, const DialogTemplate& t) {
    HWND top = owner ? top_level_of(owner) : 0;
    if (!top || !unscaled.font || !IsWindowVisible(top)) return 1;
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    RECT covered;
    GetWindowRect(top, &covered);
    if (covered.left > 0 || covered.top > 0 || covered.right < width || covered.bottom < height) return 1;
    const display::Area dialog{0, 0, to_pixels_x(unscaled, t.cx), to_pixels_y(unscaled, t.cy)};
    return display::view_scale(std::getenv("GLIM_SCALE"), dialog, width, height, width, height);
}

}  // namespace

Dialog* find_dialog(HWND window) {
    if (!window) return nullptr;
    auto it = dialogs().find(window);
    return it == dialogs().end() ? nullptr : &it->second;
}

void claim_pending_dialog(HWND window) {
    if (!pending_dialog) return;
    Dialog record = *pending_dialog;
    record.window = window;
    dialogs()[window] = record;
    pending_dialog = nullptr;
}

void forget_dialog(HWND window) {
    Dialog* d = find_dialog(window);
    if (!d) return;
    if (d->owns_font && d->font) DeleteObject(d->font);
    dialogs().erase(window);
}

void base_units(HFONT font, int& base_x, int& base_y) {
    HDC dc = GetDC(0);
    HGDIOBJ former = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    int width = LOWORD(GetTextExtent(dc, kAlphabet, 52));
    SelectObject(dc, former);
    ReleaseDC(0, dc);
    // The average width of the alphabet, rounded, as Windows measures dialog fonts.
    base_x = width > 0 ? (width / 26 + 1) / 2 : 8;
    base_y = metrics.tmHeight > 0 ? metrics.tmHeight : 16;
    if (base_x < 1) base_x = 1;
}

void MapDialogRectOf(const Dialog& d, RECT* rect) {
    rect->left = (int16_t)to_pixels_x(d, rect->left);
    rect->right = (int16_t)to_pixels_x(d, rect->right);
    rect->top = (int16_t)to_pixels_y(d, rect->top);
    rect->bottom = (int16_t)to_pixels_y(d, rect->bottom);
}

HWND create_dialog(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC procedure,
                   LPARAM param) {
    register_classes();
    Dialog record;
    record.owner = owner;
    record.instance = instance;
    record.procedure = procedure;
    record.font = create_template_font(t, 1);
    record.owns_font = record.font != 0;
    base_units(record.font, record.base_x, record.base_y);
    if (int scale = scale_over_the_show(owner, record, t); scale > 1) {
        // The units grow exactly by the scale, so that the layout is the template's; a font's
        // metrics do not grow quite in step with its size.
        DeleteObject(record.font);
        record.font = create_template_font(t, scale);
        record.base_x *= scale;
        record.base_y *= scale;
    }

    // The template places the dialog relative to its owner's client area.
    POINT origin{(int16_t)to_pixels_x(record, t.x), (int16_t)to_pixels_y(record, t.y)};
    if (owner && owner != GetDesktopWindow()) ClientToScreen(owner, &origin);
    int client_width = to_pixels_x(record, t.cx);
    int client_height = to_pixels_y(record, t.cy);

    DWORD style = (t.style & ~(DWORD)WS_VISIBLE) | WS_POPUP;
    if (style & DS_MODALFRAME) style |= WS_DLGFRAME;
    pending_dialog = &record;
    HWND window = CreateWindow(kDialogClass, t.caption ? t.caption : "", style, origin.x,
                               origin.y, client_width, client_height, owner, 0, instance,
                               nullptr);
    if (window) claim_pending_dialog(window);
    pending_dialog = nullptr;
    if (!window) {
        if (record.owns_font) DeleteObject(record.font);
        return 0;
    }
    Dialog* d = find_dialog(window);

    // Grow the window by its frame so that the client area has the template's size.
    RECT outer, inner;
    GetWindowRect(window, &outer);
    GetClientRect(window, &inner);
    int frame_width = (outer.right - outer.left) - (inner.right - inner.left);
    int frame_height = (outer.bottom - outer.top) - (inner.bottom - inner.top);
    SetWindowPos(window, 0, 0, 0, client_width + frame_width, client_height + frame_height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    for (int i = 0; i < t.itemCount; ++i) {
        const DialogItemTemplate& item = t.items[i];
        DWORD item_style = item.style | WS_CHILD;
        if (!item.hidden) item_style |= WS_VISIBLE;
        HWND control = CreateWindow(item.className, item.text ? item.text : "", item_style,
                                    to_pixels_x(*d, item.x), to_pixels_y(*d, item.y),
                                    to_pixels_x(*d, item.cx), to_pixels_y(*d, item.cy), window,
                                    (HMENU)(WORD)item.id, instance, nullptr);
        if (!control) {
            DestroyWindow(window);
            return 0;
        }
        d = find_dialog(window);
        d->controls.push_back(control);
        if (d->font) SendMessage(control, WM_SETFONT, d->font, FALSE);
    }

    HWND first = next_tab_stop(*d, 0, false);
    LRESULT wants_default_focus = SendMessage(window, WM_INITDIALOG, first, param);
    d = find_dialog(window);
    if (!d) return 0;  // the procedure destroyed its own dialog
    if (wants_default_focus && first) {
        SetFocus(first);
        d->saved_focus = first;
    } else {
        HWND focus = GetFocus();
        if (focus && is_within(window, focus)) d->saved_focus = focus;
    }
    return window;
}

}  // namespace glim::user::dialogs

using namespace glim::user::dialogs;

void MapDialogRect(HWND dialog, RECT* rect) {
    if (!rect) return;
    Dialog* d = find_dialog(dialog);
    if (!d) return;
    MapDialogRectOf(*d, rect);
}
