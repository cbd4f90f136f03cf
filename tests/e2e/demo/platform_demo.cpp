// The platform demo: one full-screen window painted with its class brush, as the screen
// saver's own window is. Any key or click closes it. "/keys" prints each WM_KEYDOWN and ends
// at the first one (the real-window test watches for it).
#include <cstdio>
#include <cstring>

#include "api.h"

const ModuleResources kModuleResources = {"GLIMDEMO", "Glimmerframes platform demo", nullptr, 0,
                                          nullptr,    0,     nullptr, 0, nullptr, 0};

namespace {

bool report_keys = false;

LRESULT DEMOWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
        if (report_keys) {
            std::printf("WM_KEYDOWN 0x%02X\n", wParam);
            std::fflush(stdout);
        }
        PostMessage(window, WM_CLOSE, 0, 0);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: PostMessage(window, WM_CLOSE, 0, 0); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    if (previous) {
        std::fprintf(stderr, "glimdemo: already running\n");
        return 3;
    }
    report_keys = std::strncmp(commandLine, "/keys", 5) == 0;
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));  // exact at every depth;
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DEMOWNDPROC;
    wc.hInstance = instance;
    wc.hbrBackground = brush;
    wc.lpszClassName = "GlimDemo";
    if (!RegisterClass(&wc)) {
        DeleteObject(brush);
        return 1;
    }
    HWND window = CreateWindow("GlimDemo", "Glimmerframes", WS_POPUP, 0, 0,
                               GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0, 0,
                               instance, nullptr);
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    if (report_keys) {
        std::printf("ready\n");
        std::fflush(stdout);
    }
    MSG msg;
    int result = 0;
    for (;;) {
        if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                result = msg.wParam;
                break;
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        // An idle turn: the screen saver would draw a step here.
    }
    UnregisterClass("GlimDemo", instance);
    DeleteObject(brush);
    return result;
}
