// The STATIC class: text (left, centred, right, with "&" mnemonics unless SS_NOPREFIX, word
// wrap and "\n" breaks), filled rectangles, frames and icons. Text statics ask their parent
// for colours with WM_CTLCOLOR (CTLCOLOR_STATIC) before they paint.
#include "user/dialogs/control_messages.h"
#include "user/dialogs/control_paint.h"
#include "user/dialogs/control_state.h"
#include "user/dialogs/controls.h"
#include "user/dialogs/dialog_manager.h"

namespace glim::user::dialogs {

namespace {

// A handle of 0 means that no font was set or no icon was loaded. The icon is held until
// WM_NCDESTROY gives it up; the font is merely the handle WM_SETFONT passed in.
struct StaticState {
    HFONT font = 0;
    HICON icon = 0;
};

StateMap<StaticState>& states() {
    static StateMap<StaticState> map;
    return map;
}

// The low four style bits are one number naming the kind, not separate flags, so kinds are
// compared with ==. SS_NOPREFIX lies outside this mask and is tested as a bit of its own.
DWORD kind_of(HWND window) { return (DWORD)GetWindowLong(window, GWL_STYLE) & 0x0F; }

// For SS_ICON the text given to CreateWindow names an icon resource of the creating instance.
// Without a name, or when loading fails, the icon stays 0 and the control keeps its size and
// paints just its background.
void load_icon(HWND window, LPARAM create_param) {
    auto* create = static_cast<CREATESTRUCT*>(ParamPointer(create_param));
    if (!create || !create->lpszName || !create->lpszName[0]) return;
    StaticState& state = states().of(window);
    state.icon = LoadIcon(create->hInstance, create->lpszName);
    // An icon static takes the icon's size, as in Windows.
    if (state.icon)
        SetWindowPos(window, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

UINT text_format(DWORD style) {
    UINT format = DT_EXPANDTABS;
    switch (style & 0x0F) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    // Assigns where the other cases add, so a simple static loses DT_EXPANDTABS too and stays on
    // one line.
    case SS_SIMPLE: format = DT_LEFT | DT_SINGLELINE; break;
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT; break;
    default: format |= DT_LEFT | DT_WORDBREAK; break;
    }
    // Comes after the switch because the assignment for SS_SIMPLE would wipe out a flag added
    // earlier.
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    return format;
}

// The background mode is set before the parent is asked, so whatever the parent sets on the DC
// while handling WM_CTLCOLOR stands. The brush that comes back fills the background.
HBRUSH ask_colours(HWND window, HDC dc) {
    SetBkMode(dc, OPAQUE);
    return ask_control_colours(window, GetParent(window), dc, CTLCOLOR_STATIC);
}

void paint_static(HWND window, HDC dc) {
    StaticState& state = states().of(window);
    RECT client;
    GetClientRect(window, &client);
    DWORD style = (DWORD)GetWindowLong(window, GWL_STYLE);
    switch (style & 0x0F) {
    case SS_BLACKRECT: paint::fill(dc, client, paint::black_brush()); return;
    case SS_GRAYRECT: paint::fill(dc, client, paint::shadow_brush()); return;
    case SS_WHITERECT: paint::fill(dc, client, paint::white_brush()); return;
    case SS_BLACKFRAME: paint::frame(dc, client, paint::black_brush()); return;
    case SS_GRAYFRAME: paint::frame(dc, client, paint::shadow_brush()); return;
    case SS_WHITEFRAME: paint::frame(dc, client, paint::white_brush()); return;
    case SS_ICON:
        paint::fill(dc, client, ask_colours(window, dc));
        if (state.icon) DrawIcon(dc, 0, 0, state.icon);
        return;
    }
    HBRUSH brush = ask_colours(window, dc);
    paint::fill(dc, client, brush);
    // Has to follow ask_colours, where the parent may choose a text colour; grey then wins for a
    // disabled control.
    if (!IsWindowEnabled(window)) SetTextColor(dc, paint::kGreyText);
    std::string text = window_text(window);
    HFONT former = paint::use_font(dc, state.font);
    DrawText(dc, text.c_str(), (int)text.size(), &client, text_format(style));
    SelectObject(dc, former);
}

}  // namespace

LRESULT static_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        if (kind_of(window) == SS_ICON) load_icon(window, lParam);
        return 0;
    case WM_PAINT:
        return paint_control(window, paint_static);
    case WM_SETTEXT: {
        // The new text is stored before the repaint is requested, as paint_static reads it back
        // through window_text.
        LRESULT result = DefWindowProc(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    case WM_SETFONT:
        states().of(window).font = (HFONT)wParam;
        // The low word of lParam is the sender's redraw flag.
        if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETDLGCODE:
        return kStaticCode;
    case WM_NCDESTROY:
        // Uses find, not of, so that a window without state gets none made while it is being
        // destroyed. The break then lets the default procedure handle the message as well.
        if (StaticState* state = states().find(window); state && state->icon)
            DestroyIcon(state->icon);
        break;
    }
    return default_control_procedure(states(), window, message, wParam, lParam);
}

}  // namespace glim::user::dialogs
