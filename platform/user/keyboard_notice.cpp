#include "keyboard_notice.h"

#include <algorithm>

#include "api.h"
#include "core/handles.h"
#include "display/backend.h"

namespace glim::user {

namespace {

constexpr char kNoticeClass[] = "#GlimKeyboardNotice";
constexpr char kNoticeText[] =
    "Another program holds the keyboard: the screen is not locked, and what you type goes to "
    "that program. Do not type your password now. The screen locks as soon as the keyboard is free.";
constexpr int kMargin = 12;
constexpr int kWidth = 420;

HWND notice = 0;

void paint_notice(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (dc) {
        RECT text;
        GetClientRect(window, &text);
        InflateRect(&text, -kMargin, -kMargin);
        HGDIOBJ font = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        SetBkMode(dc, TRANSPARENT);
        DrawText(dc, kNoticeText, -1, &text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, font);
    }
    EndPaint(window, &ps);
}

LRESULT notice_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: paint_notice(window); return 0;
    case WM_DESTROY: notice = 0; return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// The text's height at the notice's width, in the system font.
int text_height(int width) {
    HDC dc = GetDC(0);
    if (!dc) return 60;
    HGDIOBJ font = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    RECT text{0, 0, static_cast<int16_t>(width), 0};
    DrawText(dc, kNoticeText, -1, &text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    SelectObject(dc, font);
    ReleaseDC(0, dc);
    return text.bottom - text.top;
}

void show_notice() {
    WNDCLASS notice_class{};
    notice_class.lpfnWndProc = notice_procedure;
    notice_class.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    notice_class.lpszClassName = kNoticeClass;
    RegisterClass(&notice_class);  // fails harmlessly when already registered
    int screen_width = GetSystemMetrics(SM_CXSCREEN), screen_height = GetSystemMetrics(SM_CYSCREEN);
    int width = std::min(kWidth, screen_width - 2 * kMargin);
    int height = text_height(width - 2 * kMargin) + 2 * kMargin + 2;
    // Above the picture's middle, where the eye is, clear of the password prompt below it.
    notice = CreateWindow(kNoticeClass, "", WS_POPUP | WS_BORDER, (screen_width - width) / 2,
                          std::max(0, screen_height / 3 - height), width, height, 0, 0, 0, nullptr);
    if (!notice) return;
    core::handles().set_permanent(notice);  // the platform's, not the program's
    SetWindowPos(notice, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(notice);
}

}  // namespace

void keep_keyboard_notice() {
    bool wanted = display::backend().keyboard_held_elsewhere();
    if (wanted == (notice != 0)) return;
    if (wanted) show_notice();
    else DestroyWindow(notice);
}

}  // namespace glim::user
