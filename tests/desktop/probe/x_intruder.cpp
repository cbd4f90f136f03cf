// Another program's window appearing over the show, for the lock's tests:
//   x_intruder ordinary|unmanaged|quiet|raising X Y WIDTH HEIGHT
// maps a red window there (all but ordinary: override-redirect, as a notification or a menu
// is) and, but for quiet and raising, asks for the input focus; an unmanaged one also tries
// to take the keyboard and the pointer. A quiet one is mapped without a raise and does
// nothing more; a raising one raises itself every millisecond. Prints, line by line:
// "mapped", then "grab keyboard K pointer P" (0: it got them), "key" for every key press and
// "pointer" for every entry or press of the pointer that reached it. Runs until it is killed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    std::string kind = argc == 6 ? argv[1] : "";
    if (kind != "ordinary" && kind != "unmanaged" && kind != "quiet" && kind != "raising") {
        std::fprintf(stderr, "usage: x_intruder ordinary|unmanaged|quiet|raising X Y WIDTH HEIGHT\n");
        return 2;
    }
    bool unmanaged = kind != "ordinary";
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
    if (kind == "quiet") XMapWindow(display, window);
    else XMapRaised(display, window);
    for (XEvent event;;) {
        XNextEvent(display, &event);
        if (event.type == MapNotify) break;
    }
    if (kind == "raising") {
        std::printf("mapped\n");
        std::fflush(stdout);
        for (;;) {
            XRaiseWindow(display, window);
            XFlush(display);
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
            }
            usleep(1000);
        }
    }
    if (kind != "quiet") XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    std::printf("mapped\n");
    std::fflush(stdout);
    if (kind == "unmanaged") {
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
