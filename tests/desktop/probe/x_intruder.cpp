// Another program's window appearing over the show, for the lock's tests:
//   x_intruder ordinary|unmanaged X Y WIDTH HEIGHT
// maps a red window there (unmanaged: override-redirect, as a notification or a menu is) and
// asks for the input focus; an unmanaged one also tries to take the keyboard and the
// pointer. Prints, line by line: "mapped", then "grab keyboard K pointer P" (0: it got
// them), "key" for every key press and "pointer" for every entry or press of the pointer
// that reached it. Runs until it is killed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 6 || (std::strcmp(argv[1], "ordinary") != 0 && std::strcmp(argv[1], "unmanaged") != 0)) {
        std::fprintf(stderr, "usage: x_intruder ordinary|unmanaged X Y WIDTH HEIGHT\n");
        return 2;
    }
    bool unmanaged = std::strcmp(argv[1], "unmanaged") == 0;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x_intruder: no display\n");
        return 2;
    }
    int screen = DefaultScreen(display);
    XColor red{}, exact{};
    XAllocNamedColor(display, DefaultColormap(display, screen), "red", &red, &exact);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = unmanaged ? True : False;
    attributes.background_pixel = red.pixel;
    attributes.event_mask = KeyPressMask | ButtonPressMask | EnterWindowMask | StructureNotifyMask;
    Window window = XCreateWindow(display, RootWindow(display, screen), std::atoi(argv[2]), std::atoi(argv[3]),
                                  std::atoi(argv[4]), std::atoi(argv[5]), 0, CopyFromParent, InputOutput,
                                  CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    XStoreName(display, window, "intruder");
    XSizeHints where{};
    where.flags = USPosition | USSize;  // a window manager places it there, not where it likes
    XSetWMNormalHints(display, window, &where);
    XMapRaised(display, window);
    for (XEvent event;;) {
        XNextEvent(display, &event);
        if (event.type == MapNotify) break;
    }
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    std::printf("mapped\n");
    std::fflush(stdout);
    if (unmanaged) {
        int keyboard = XGrabKeyboard(display, window, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        int pointer = XGrabPointer(display, window, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None,
                                   None, CurrentTime);
        std::printf("grab keyboard %d pointer %d\n", keyboard, pointer);
        std::fflush(stdout);
    }
    for (XEvent event;;) {
        XNextEvent(display, &event);
        const char* what = event.type == KeyPress                                   ? "key"
                           : event.type == ButtonPress || event.type == EnterNotify ? "pointer"
                                                                                    : nullptr;
        if (!what) continue;
        std::printf("%s\n", what);
        std::fflush(stdout);
    }
}
