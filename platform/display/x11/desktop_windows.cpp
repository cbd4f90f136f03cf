#include "desktop_windows.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "display/scaled_view.h"
#include "display/screen.h"
#include "sdl_events.h"
#include "window_icon.h"

namespace glim::display {

namespace {

Uint32 window_of_event(const SDL_Event& event) {
    switch (event.type) {
    case SDL_WINDOWEVENT: return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEWHEEL: return event.wheel.windowID;
    default: return 0;
    }
}

// Told before the window maps, so that the window manager treats it as a dialog: its type,
// and the Motif hints that leave it a title bar, a window menu and Close, but no minimise or
// maximise. SDL already gives a window it may not resize a minimum size equal to its maximum.
void mark_as_dialog(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(display, info.info.x11.window, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&dialog), 1);
    // Motif's flags, functions, decorations, input mode and status, as window managers read them.
    constexpr long kFunctionsAndDecorations = 1 | 2, kMove = 4, kClose = 32;
    constexpr long kBorder = 2, kTitle = 8, kMenu = 16;
    long motif[5] = {kFunctionsAndDecorations, kMove | kClose, kBorder | kTitle | kMenu, 0, 0};
    Atom hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, info.info.x11.window, hints, hints, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(motif), 5);
}

}  // namespace

bool desktop_has_window_manager(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                    &format, &count, &left, &data) == Success &&
                 type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return found;
}

SdlDesktopWindows::Shown* SdlDesktopWindows::find(uint16_t id) {
    for (auto& shown : shown_)
        if (shown->window.id == id) return shown.get();
    return nullptr;
}

SdlDesktopWindows::Shown* SdlDesktopWindows::find_sdl(Uint32 sdl_id) {
    for (auto& shown : shown_)
        if (shown->sdl_id == sdl_id) return shown.get();
    return nullptr;
}

void SdlDesktopWindows::follow(const std::vector<DesktopWindow>& wanted, const SDL_Rect& display) {
    display_ = display;
    // One scale for all, so that they keep their places and sizes to one another.
    if (int scale = apart_scale(std::getenv("GLIM_SCALE"), wanted, display.w, display.h, display.w, display.h))
        scale_ = scale;
    auto still_wanted = [&](const std::unique_ptr<Shown>& shown) {
        return std::any_of(wanted.begin(), wanted.end(), [&](const DesktopWindow& w) {
            return w.id == shown->window.id && !w.shown.empty();
        });
    };
    for (auto& shown : shown_)
        if (!still_wanted(shown)) destroy(*shown);
    shown_.erase(std::remove_if(shown_.begin(), shown_.end(), [](const auto& s) { return !s->sdl; }), shown_.end());
    // Bottom first, so that an owner's desktop window is there before the ones it owns.
    for (auto it = wanted.rbegin(); it != wanted.rend(); ++it) {
        if (it->shown.empty()) continue;
        if (Shown* shown = find(it->id)) update(*shown, *it);
        else open(*it);
    }
    // The desktop's focus follows the program's activation when that changes.
    uint16_t active = 0;
    for (const DesktopWindow& w : wanted)
        if (w.active) active = w.id;
    if (active == active_) return;
    active_ = active;
    if (Shown* shown = find(active); shown && !shown->window.popup) SDL_RaiseWindow(shown->sdl);
}

void SdlDesktopWindows::open(const DesktopWindow& wanted) {
    const Area& at = wanted.shown;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    // On X11 a pop-up menu is unmanaged (override-redirect): placed where it is asked to be,
    // without decoration or focus.
    if (wanted.popup) flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR;
    else if (wanted.title.empty()) flags |= SDL_WINDOW_BORDERLESS;
    SDL_Point place = desktop_place(wanted);
    SDL_Window* window =
        SDL_CreateWindow(wanted.title.c_str(), place.x, place.y, at.width() * scale_, at.height() * scale_, flags);
    if (!window) return;
    show_program_icon(window);
    auto shown = std::make_unique<Shown>();
    shown->window = wanted;
    shown->sdl = window;
    shown->sdl_id = SDL_GetWindowID(window);
    shown->scale = scale_;
    std::string error;
    if (!shown->surface.attach(window, error)) {
        SDL_DestroyWindow(window);
        return;
    }
    // A transient of its owner's: the window manager keeps it above that one.
    if (Shown* owner = find(wanted.owner); owner && !wanted.popup) SDL_SetWindowModalFor(window, owner->sdl);
    if (wanted.dialog) mark_as_dialog(window);
    shown->desktop = place;
    shown->requested.push_back(place);
    SDL_ShowWindow(window);
    shown_.push_back(std::move(shown));
}

void SdlDesktopWindows::update(Shown& shown, const DesktopWindow& wanted) {
    const Area& was = shown.window.shown;
    const Area& at = wanted.shown;
    if (wanted.title != shown.window.title) SDL_SetWindowTitle(shown.sdl, wanted.title.c_str());
    bool rescaled = shown.scale != scale_;
    shown.scale = scale_;
    if (rescaled || at.width() != was.width() || at.height() != was.height()) {
        SDL_SetWindowSize(shown.sdl, at.width() * scale_, at.height() * scale_);
        shown.fresh = true;
    }
    if (rescaled || at.left != was.left || at.top != was.top) {
        SDL_Point place = desktop_place(wanted);
        shown.desktop = place;
        shown.requested.push_back(place);
        SDL_SetWindowPosition(shown.sdl, place.x, place.y);
        shown.fresh = true;
    }
    shown.window = wanted;
}

void SdlDesktopWindows::destroy(Shown& shown) {
    shown.surface.detach();
    SDL_DestroyWindow(shown.sdl);
    shown.sdl = nullptr;
    if (shown.window.id == active_) active_ = 0;
}

void SdlDesktopWindows::clear() {
    for (auto& shown : shown_) destroy(*shown);
    shown_.clear();
}

void SdlDesktopWindows::present(const Screen& screen, const std::vector<Area>& areas) {
    for (auto& shown : shown_) {
        if (shown->fresh) {
            shown->fresh = false;
            shown->surface.present(screen, {shown->window.shown}, shown->window.shown, shown->scale);
        } else {
            shown->surface.present(screen, areas, shown->window.shown, shown->scale);
        }
    }
}

SDL_Point SdlDesktopWindows::desktop_place(const DesktopWindow& wanted) {
    const Area& at = wanted.shown;
    if (const Shown* owner = find(wanted.owner))
        return SDL_Point{owner->desktop.x + (at.left - owner->window.shown.left) * scale_,
                         owner->desktop.y + (at.top - owner->window.shown.top) * scale_};
    int centre_x = display_.w / 2, centre_y = display_.h / 2;
    return SDL_Point{display_.x + centre_x + (at.left - centre_x) * scale_,
                     display_.y + centre_y + (at.top - centre_y) * scale_};
}

void SdlDesktopWindows::desktop_to_screen(int& x, int& y) const {
    // From the display's centre, a window showing the screen from its centre on.
    int centre_x = display_.w / 2, centre_y = display_.h / 2;
    x -= display_.x + centre_x;
    y -= display_.y + centre_y;
    window_to_screen(x, y, Area{centre_x, centre_y, display_.w, display_.h}, scale_);
}

// Our own requests come back as moves too; only the others are the user's (or the window
// manager's placing).
void SdlDesktopWindows::moved(Shown& shown, int x, int y, std::vector<InputEvent>& out) {
    auto ours = std::find_if(shown.requested.begin(), shown.requested.end(),
                             [&](const SDL_Point& p) { return p.x == x && p.y == y; });
    bool first = !shown.placed;
    shown.placed = true;
    if (ours != shown.requested.end()) {
        shown.requested.erase(shown.requested.begin(), ours + 1);
        return;
    }
    Area& at = shown.window.shown;
    if (first) {
        // A window manager places a new window by its frame, which pushes the inside down by
        // the title bar: put the inside back where the window is, once.
        shown.requested.push_back(shown.desktop);
        SDL_SetWindowPosition(shown.sdl, shown.desktop.x, shown.desktop.y);
        return;
    }
    shown.desktop = SDL_Point{x, y};
    int left = x, top = y;
    desktop_to_screen(left, top);
    if (left == at.left && top == at.top) return;
    at = Area{left, top, left + at.width(), top + at.height()};
    shown.fresh = true;
    InputEvent e{InputEvent::Type::Moved};
    e.window = shown.window.id;
    e.x = left;
    e.y = top;
    out.push_back(e);
}

void SdlDesktopWindows::take(const SDL_Event& event, std::vector<InputEvent>& out) {
    Shown* shown = find_sdl(window_of_event(event));
    if (!shown) return;
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
        case SDL_WINDOWEVENT_MOVED: moved(*shown, event.window.data1, event.window.data2, out); return;
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            // Only to another program: between our own windows the focus moves on in the
            // same batch of events, and the one gaining it takes the activation.
            SDL_Window* focus = SDL_GetKeyboardFocus();
            if (shown->window.id != active_ || (focus && find_sdl(SDL_GetWindowID(focus)))) return;
            InputEvent e{InputEvent::Type::Deactivated};
            e.window = shown->window.id;
            out.push_back(e);
            return;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED: {
            InputEvent e{InputEvent::Type::Activated};
            e.window = shown->window.id;
            out.push_back(e);
            return;
        }
        default: break;
        }
    }
    WindowNews news;
    size_t first = out.size();
    translate_sdl_event(event, true, 0, out, news);
    // Its points are those of its part of the screen.
    for (size_t i = first; i < out.size(); ++i) {
        window_to_screen(out[i].x, out[i].y, shown->window.shown, shown->scale);
        out[i].window = shown->window.id;
    }
    if (news.exposed) {
        shown->fresh = true;
        shown->surface.present(screen(), {shown->window.shown}, shown->window.shown, shown->scale);
        shown->fresh = false;
    }
}

}  // namespace glim::display
