#include "lock_parent.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xcomposite.h>

#include <string>

namespace glim::display {

bool compositing_manager_runs(Display* display) {
    std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    return XGetSelectionOwner(display, XInternAtom(display, name.c_str(), False)) != None;
}

Window take_lock_parent(Display* display) {
    Window root = DefaultRootWindow(display);
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (compositing_manager_runs(display) || !XCompositeQueryExtension(display, &event_base, &error_base) ||
        !XCompositeQueryVersion(display, &major, &minor) || (major == 0 && minor < 3))
        return root;
    Window overlay = XCompositeGetOverlayWindow(display, root);
    return overlay ? overlay : root;
}

void release_lock_parent(Display* display, Window parent) {
    Window root = DefaultRootWindow(display);
    if (parent && parent != root) XCompositeReleaseOverlayWindow(display, root);
}

void mark_opaque(Display* display, Window window) {
    unsigned long opaque = 0xFFFFFFFFul;
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_OPACITY", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&opaque), 1);
}

}  // namespace glim::display
