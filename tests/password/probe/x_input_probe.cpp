// Looks at a real X server from outside the saver, for the real-window test:
//   x_input_probe grab       prints "keyboard K pointer P", each 0 when this client could
//                            take it (then let go at once) and 1 when another holds it
//   x_input_probe close ID   asks window ID to close, as a window manager's close button does
//   x_input_probe pixel X Y  prints the colour the screen shows at X,Y as RRGGBB
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int ReportGrabs(Display* display) {
    Window root = DefaultRootWindow(display);
    int keyboard = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (keyboard == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
    int pointer = XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync,
                               GrabModeAsync, None, None, CurrentTime);
    if (pointer == GrabSuccess) XUngrabPointer(display, CurrentTime);
    std::printf("keyboard %d pointer %d\n", keyboard, pointer);
    return 0;
}

int RequestClose(Display* display, Window window) {
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    if (!XSendEvent(display, window, False, NoEventMask, &event)) return 1;
    XSync(display, False);
    return 0;
}

int ReportPixel(Display* display, int x, int y) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 1;
    std::printf("%06lX\n", XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    int status = 2;
    if (argc == 2 && std::strcmp(argv[1], "grab") == 0) status = ReportGrabs(display);
    if (argc == 3 && std::strcmp(argv[1], "close") == 0)
        status = RequestClose(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
    if (argc == 4 && std::strcmp(argv[1], "pixel") == 0) status = ReportPixel(display, std::atoi(argv[2]), std::atoi(argv[3]));
    XCloseDisplay(display);
    return status;
}
