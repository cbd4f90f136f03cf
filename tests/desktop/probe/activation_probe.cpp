// Two captioned windows of one program, each a desktop window of its own under a window
// manager, for the tests of activation on a desktop. Prints "ready" once both show, then a
// line for every WM_ACTIVATE: "NAME active|inactive other=NAME|none", the other being the
// window the activation comes from or goes to. Escape or closing either window ends it.
#include <cstdio>

#include "api.h"

const ModuleResources kModuleResources = {"ACTPROBE", "Activation probe", nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

namespace {

HWND one = 0, two = 0;

const char* name_of(HWND window) { return window == one ? "one" : window == two ? "two" : "none"; }

LRESULT PROBEWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATE:
        std::printf("%s %s other=%s\n", name_of(window), wParam == WA_INACTIVE ? "inactive" : "active",
                    name_of(static_cast<HWND>(LOWORD(lParam))));
        std::fflush(stdout);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) PostMessage(window, WM_CLOSE, 0, 0);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    WNDCLASS wc{};
    wc.lpfnWndProc = PROBEWNDPROC;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "ActivationProbe";
    if (!RegisterClass(&wc)) return 1;
    one = CreateWindow("ActivationProbe", "one", WS_OVERLAPPED | WS_CAPTION, 100, 100, 300, 200, 0, 0, instance, nullptr);
    two = CreateWindow("ActivationProbe", "two", WS_OVERLAPPED | WS_CAPTION, 500, 100, 300, 200, 0, 0, instance, nullptr);
    ShowWindow(one, showCommand);
    ShowWindow(two, showCommand);
    std::printf("ready\n");
    std::fflush(stdout);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (IsWindow(one)) DestroyWindow(one);
    if (IsWindow(two)) DestroyWindow(two);
    UnregisterClass("ActivationProbe", instance);
    return static_cast<int>(msg.wParam);
}
