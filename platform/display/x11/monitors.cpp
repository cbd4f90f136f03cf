#include "monitors.h"

#include <X11/extensions/Xrandr.h>

#include <algorithm>

#include "lock_parent.h"

namespace glim::display {

namespace {

constexpr long kCoverEvents = PointerMotionMask | ButtonPressMask | ButtonReleaseMask |
                              EnterWindowMask | StructureNotifyMask;

MouseButton button_of(unsigned int x_button, bool& known) {
    known = x_button >= Button1 && x_button <= Button3;
    if (x_button == Button3) return MouseButton::Right;
    if (x_button == Button2) return MouseButton::Middle;
    return MouseButton::Left;
}

bool overlap(const MonitorArea& a, const MonitorArea& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

void add_root_events(Display* display, Window root, long mask) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, root, &attributes))
        XSelectInput(display, root, attributes.your_event_mask | mask);
}

}  // namespace

std::vector<MonitorArea> primary_first(const std::vector<ListedMonitor>& listed) {
    std::vector<MonitorArea> areas;
    for (const ListedMonitor& m : listed) {
        if (m.area.width <= 0 || m.area.height <= 0) continue;
        if (m.primary) areas.insert(areas.begin(), m.area);
        else areas.push_back(m.area);
    }
    return areas;
}

std::vector<MonitorArea> x11_monitors(Display* display) {
    std::vector<MonitorArea> areas;
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(display, &event_base, &error_base) ||
        !XRRQueryVersion(display, &major, &minor) || (major == 1 && minor < 5))
        return areas;
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    if (!monitors) return areas;
    std::vector<ListedMonitor> listed;
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& m = monitors[i];
        listed.push_back(ListedMonitor{MonitorArea{m.x, m.y, m.width, m.height}, m.primary != 0});
    }
    XRRFreeMonitors(monitors);
    return primary_first(listed);
}

bool x11_primary_monitor(MonitorArea& area) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    std::vector<MonitorArea> monitors = x11_monitors(display);
    XCloseDisplay(display);
    if (monitors.empty()) return false;
    area = monitors.front();
    return true;
}

void MonitorCovers::start(Display* display, const MonitorArea& shown, uint32_t rgb) {
    begin(display, shown, rgb, 0, 0);
}

void MonitorCovers::start_whole(Display* display, const MonitorArea& shown, uint32_t rgb, Window parent, Window show) {
    begin(display, shown, rgb, parent, show);
}

void MonitorCovers::begin(Display* display, const MonitorArea& shown, uint32_t rgb, Window parent, Window show) {
    if (display_ == display && shown_ == shown && rgb_ == rgb && parent_ == parent && show_ == show) return;
    stop();
    display_ = display;
    shown_ = shown;
    rgb_ = rgb;
    parent_ = parent;
    show_ = show;
    Window root = DefaultRootWindow(display);
    int error_base = 0;
    if (XRRQueryExtension(display, &randr_event_base_, &error_base))
        XRRSelectInput(display, root, RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    else
        randr_event_base_ = -1;
    // A monitor set by hand (xrandr --setmonitor) is announced as a change of the root.
    add_root_events(display, root, StructureNotifyMask);
    char nothing = 0;
    Pixmap empty = XCreateBitmapFromData(display, root, &nothing, 1, 1);
    XColor black{};
    blank_cursor_ = XCreatePixmapCursor(display, empty, empty, &black, &black, 0, 0);
    XFreePixmap(display, empty);
    rebuild();
}

void MonitorCovers::stop() {
    if (!display_) return;
    destroy_windows();
    if (blank_cursor_) XFreeCursor(display_, blank_cursor_);
    blank_cursor_ = 0;
    XFlush(display_);
    display_ = nullptr;
}

void MonitorCovers::destroy_windows() {
    for (Window cover : covers_) XDestroyWindow(display_, cover);
    covers_.clear();
}

Window MonitorCovers::make_cover(const MonitorArea& area) {
    XColor colour{};
    colour.red = static_cast<unsigned short>(((rgb_ >> 16) & 0xFF) * 257);
    colour.green = static_cast<unsigned short>(((rgb_ >> 8) & 0xFF) * 257);
    colour.blue = static_cast<unsigned short>((rgb_ & 0xFF) * 257);
    int screen = DefaultScreen(display_);
    if (!XAllocColor(display_, DefaultColormap(display_, screen), &colour)) colour.pixel = BlackPixel(display_, screen);
    // Unmanaged, so that no window manager frames, moves or lists it; the server paints it.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = colour.pixel;
    attributes.cursor = blank_cursor_;
    attributes.event_mask = kCoverEvents;
    Window cover = XCreateWindow(display_, parent_ ? parent_ : DefaultRootWindow(display_), area.x, area.y,
                                 static_cast<unsigned>(area.width), static_cast<unsigned>(area.height), 0,
                                 CopyFromParent, InputOutput, CopyFromParent,
                                 CWOverrideRedirect | CWBackPixel | CWCursor | CWEventMask, &attributes);
    XStoreName(display_, cover, "Glimmerframes");
    if (!show_) {
        XMapRaised(display_, cover);
        return cover;
    }
    mark_opaque(display_, cover);
    XWindowChanges below{};
    below.sibling = show_;
    below.stack_mode = Below;
    XConfigureWindow(display_, cover, CWSibling | CWStackMode, &below);
    XMapWindow(display_, cover);
    return cover;
}

MonitorArea MonitorCovers::whole_cover_area() const {
    Window root = DefaultRootWindow(display_);
    XWindowAttributes attributes{};
    MonitorArea area{0, 0, 1, 1};
    if (XGetWindowAttributes(display_, root, &attributes)) area = MonitorArea{0, 0, attributes.width, attributes.height};
    // In the overlay (no compositing manager) a window costs nothing beyond what shows of it:
    // there the cover is as large as an X window can be, so that a screen that grows is
    // covered as it grows, not once the news of it has come (servers such as Xvfb grow past
    // the largest size they report). A compositing manager would keep a picture of all of
    // it, so under one it keeps the root's size.
    if (parent_ && parent_ != root) area.width = area.height = kLargestWindow;
    return area;
}

void MonitorCovers::rebuild() {
    destroy_windows();
    if (show_) {
        covers_.push_back(make_cover(whole_cover_area()));
        XFlush(display_);
        return;
    }
    // A monitor that shows part of the show (the primary one, a clone of it) stays uncovered.
    for (const MonitorArea& monitor : x11_monitors(display_)) {
        if (overlap(monitor, shown_)) continue;
        covers_.push_back(make_cover(monitor));
    }
    XFlush(display_);
}

bool MonitorCovers::take(const XEvent& event, std::vector<InputEvent>& out) {
    if (!display_) return false;
    Window root = DefaultRootWindow(display_);
    if (randr_event_base_ >= 0 && (event.type == randr_event_base_ + RRScreenChangeNotify ||
                                   event.type == randr_event_base_ + RRNotify)) {
        XRRUpdateConfiguration(const_cast<XEvent*>(&event));
        rebuild();
        return true;
    }
    if (event.type == ConfigureNotify && event.xconfigure.window == root) {
        rebuild();
        return true;
    }
    Window window = event.xany.window;
    if (!owns(window)) return false;
    switch (event.type) {
    case DestroyNotify:
        // Taken away by another client: put up a new set.
        covers_.erase(std::remove(covers_.begin(), covers_.end(), event.xdestroywindow.window), covers_.end());
        rebuild();
        break;
    case UnmapNotify:
        if (show_) XMapWindow(display_, window);  // where it was, below the show
        else XMapRaised(display_, window);
        break;
    case MotionNotify:
    case EnterNotify: {
        InputEvent move{InputEvent::Type::MouseMove};
        move.x = (event.type == MotionNotify ? event.xmotion.x_root : event.xcrossing.x_root) - shown_.x;
        move.y = (event.type == MotionNotify ? event.xmotion.y_root : event.xcrossing.y_root) - shown_.y;
        out.push_back(move);
        break;
    }
    case ButtonPress:
    case ButtonRelease: {
        bool known = false;
        MouseButton button = button_of(event.xbutton.button, known);
        if (!known) break;
        InputEvent press{event.type == ButtonPress ? InputEvent::Type::ButtonDown : InputEvent::Type::ButtonUp};
        press.x = event.xbutton.x_root - shown_.x;
        press.y = event.xbutton.y_root - shown_.y;
        press.button = button;
        out.push_back(press);
        break;
    }
    default: break;
    }
    return true;
}

void MonitorCovers::follow_parent(Window parent) {
    if (!display_ || !show_ || parent == parent_) return;
    parent_ = parent;
    rebuild();
}

void MonitorCovers::raise() {
    for (Window cover : covers_) XRaiseWindow(display_, cover);
}

bool MonitorCovers::owns(Window window) const {
    return window && std::find(covers_.begin(), covers_.end(), window) != covers_.end();
}

}  // namespace glim::display
