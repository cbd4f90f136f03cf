// Looks at a real X server from outside the saver, for the real-window test:
//   x_input_probe grab       prints "keyboard K pointer P", each 0 when this client could
//                            take it (then let go at once) and 1 when another holds it
//   x_input_probe close ID   asks window ID to close, as a window manager's close button does
//   x_input_probe pixel X Y  prints the colour the screen shows at X,Y as RRGGBB
//   x_input_probe lower ID   lowers window ID to the bottom of its parent's children
//   x_input_probe reparent ID  puts window ID into an unmapped window of this probe's for a
//                            second, then prints "kept" if it is still there, else "taken back"
//   x_input_probe compositing  succeeds while a compositing manager runs
//   x_input_probe window NAME  prints the ids of the windows of class instance NAME, also
//                            those in the Composite overlay window (where a lock may keep
//                            its windows), which the root's tree does not list
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

int Lower(Display* display, Window window) {
    XLowerWindow(display, window);
    XSync(display, False);
    return 0;
}

int Reparent(Display* display, Window window) {
    Window holder = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 50, 50, 0, 0, 0);
    XReparentWindow(display, window, holder, 0, 0);
    XSync(display, False);
    sleep(1);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    bool kept = XQueryTree(display, window, &root, &parent, &children, &count) && parent == holder;
    if (children) XFree(children);
    std::printf(kept ? "kept\n" : "taken back\n");
    return 0;
}

int Compositing(Display* display) {
    std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    return XGetSelectionOwner(display, XInternAtom(display, name.c_str(), False)) != None ? 0 : 1;
}

void FindByClass(Display* display, Window window, const char* name, std::vector<Window>& found) {
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint)) {
        if (hint.res_name && std::strcmp(hint.res_name, name) == 0) found.push_back(window);
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i) FindByClass(display, children[i], name, found);
    if (children) XFree(children);
}

int ReportWindows(Display* display, const char* name) {
    std::vector<Window> found;
    Window root = DefaultRootWindow(display);
    FindByClass(display, root, name, found);
    int event_base = 0, error_base = 0;
    // Asking for the overlay maps it while this probe runs: only when the root has none.
    if (found.empty() && XCompositeQueryExtension(display, &event_base, &error_base))
        FindByClass(display, XCompositeGetOverlayWindow(display, root), name, found);
    for (Window window : found) std::printf("%lu\n", window);
    return found.empty() ? 1 : 0;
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
    Window target = argc == 3 ? static_cast<Window>(std::strtoul(argv[2], nullptr, 0)) : 0;
    if (argc == 2 && std::strcmp(argv[1], "compositing") == 0) status = Compositing(display);
    if (argc == 3 && std::strcmp(argv[1], "lower") == 0) status = Lower(display, target);
    if (argc == 3 && std::strcmp(argv[1], "reparent") == 0) status = Reparent(display, target);
    if (argc == 3 && std::strcmp(argv[1], "window") == 0) status = ReportWindows(display, argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "pixel") == 0) status = ReportPixel(display, std::atoi(argv[2]), std::atoi(argv[3]));
    XCloseDisplay(display);
    return status;
}
