#include "guard.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "display/platform_start.h"

namespace glim::display {

namespace {

std::atomic<unsigned long> watched_window{0};
std::atomic<bool> window_replaceable{false};
std::atomic<bool> window_gone{false};
std::atomic<bool> window_lost{false};
// A watched window that was lost and replaced: toolkits still send requests to it now and then.
std::atomic<unsigned long> replaced_window{0};
std::atomic<bool> error_reported{false};
std::atomic<bool> errors_silenced{false};

int on_x_error(Display*, XErrorEvent* event) {
    unsigned long window = watched_window.load();
    bool about_window = event->error_code == BadWindow || event->error_code == BadDrawable;
    if (window && about_window && event->resourceid == window) {
        note_x11_window_gone();
        return 0;
    }
    if (about_window && event->resourceid && event->resourceid == replaced_window.load()) return 0;
    // No Xlib call in here: the connection may be in the middle of a request.
    // A hack is ended when its window is taken away: once the run ends, what Xlib says of
    // that is no news.
    if (!errors_silenced && !termination_requested() && !window_gone && !error_reported.exchange(true)) {
        std::fprintf(stderr, "%s: X error %d on request %d.%d (later ones not shown)\n",
                     program_invocation_short_name, event->error_code, event->request_code,
                     event->minor_code);
    }
    return 0;
}

int on_x_io_error(Display*) {
    const char* name = program_invocation_short_name;
    char message[200];
    int length = std::snprintf(message, sizeof message, "%s: the X display went away\n", name);
    if (length > 0) {
        ssize_t ignored = write(STDERR_FILENO, message, static_cast<size_t>(length));
        (void)ignored;
    }
    _exit(1);
}

}  // namespace

void install_x11_handlers() {
    XSetErrorHandler(on_x_error);
    XSetIOErrorHandler(on_x_io_error);
}

void watch_x11_window(unsigned long window, bool replaceable) {
    if (window_replaceable && watched_window != window) replaced_window = watched_window.load();
    watched_window = window;
    window_replaceable = replaceable;
    window_gone = false;
    window_lost = false;
}

void silence_x11_errors() { errors_silenced = true; }

bool x11_window_gone() { return window_gone.load(); }
void note_x11_window_gone() {
    if (window_replaceable) window_lost = true;
    else window_gone = true;
}
bool take_x11_window_lost() { return window_lost.exchange(false); }

unsigned long x11_root_window() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 0;
    unsigned long root = DefaultRootWindow(display);
    XCloseDisplay(display);
    return root;
}

}  // namespace glim::display
