// What a window does with a message its procedure passes on.
#include <algorithm>
#include <cstring>

#include "cursor.h"
#include "window.h"
#include "window_frame.h"

namespace {

using glim::user::Window;

// A null pointer clears the text. WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole
// mask is compared: a window with a border alone shows no text in its frame and needs no redraw.
LRESULT set_text(Window& w, LPARAM lParam) {
    const char* text = static_cast<const char*>(ParamPointer(lParam));
    w.text = text ? text : "";
    if ((w.style & WS_CAPTION) == WS_CAPTION) glim::user::frame_changed(w.handle);
    return TRUE;
}

LRESULT get_text(Window& w, WPARAM size, LPARAM lParam) {
    char* buffer = static_cast<char*>(ParamPointer(lParam));
    if (!buffer || size == 0) return 0;
    // One byte is kept for the terminator: "Notepad" with size 4 gives "Not" and returns 3.
    size_t count = std::min<size_t>(w.text.size(), size - 1);
    std::memcpy(buffer, w.text.data(), count);
    buffer[count] = 0;
    return static_cast<LRESULT>(count);
}

LRESULT erase_background(HWND window, Window& w, HDC dc) {
    HBRUSH brush = w.window_class ? w.window_class->background : 0;
    // Zero reports that nothing was erased.
    if (!brush || !dc) return 0;
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, brush);
    return 1;
}

LRESULT paint(HWND window) {
    PAINTSTRUCT ps;
    // A WM_PAINT left unanswered would keep coming back, so the area is validated even when
    // BeginPaint fails.
    if (BeginPaint(window, &ps)) EndPaint(window, &ps);
    else ValidateRect(window, nullptr);
    return 0;
}

}  // namespace

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = glim::user::window_of(window, "DefWindowProc");
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE: {
        auto* create = static_cast<const CREATESTRUCT*>(ParamPointer(lParam));
        if (create && create->lpszName) w->text = create->lpszName;
        return TRUE;
    }
    case WM_SETTEXT: return set_text(*w, lParam);
    case WM_GETTEXT: return get_text(*w, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_ERASEBKGND: return erase_background(window, *w, wParam);
    case WM_PAINT: return paint(window);
    case WM_CLOSE: DestroyWindow(window); return 0;
    // The low four bits of wParam are the system's own and are masked off before the compare.
    case WM_SYSCOMMAND:
        // Only closing does something; the screen-saver and power commands are not ours to act on.
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(window, WM_CLOSE, 0, 0);
        return 0;
    // Focus moves only if it lies outside this window, so a child that already has it keeps it.
    case WM_ACTIVATE:
        if (wParam != WA_INACTIVE && glim::user::top_level_of(GetFocus()) != window) SetFocus(window);
        return 0;
    case WM_SETCURSOR: return glim::user::default_set_cursor(window, wParam, lParam);
    // 1 is MA_ACTIVATE: activate the window and let the click through.
    case WM_MOUSEACTIVATE: return 1;
    default: return 0;
    }
}
