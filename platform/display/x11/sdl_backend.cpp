#include "sdl_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <vector>

#include "core/clock.h"
#include "display/scaled_view.h"
#include "display/screen.h"
#include "guard.h"
#include "sdl_backend_class.h"
#include "sdl_events.h"
#include "window_icon.h"

namespace glim::display {

namespace {

void set_hints(bool x11_only) {
    // We end the run on SIGTERM ourselves: SDL would make it a quit event a busy program
    // never reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The click that activates a window also acts, as on every desktop (SDL drops it by
    // default).
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // We are the screen saver: SDL would otherwise keep the system's saver from starting.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // One close request is one close event: SDL would follow it with a quit event, which
    // reached the password prompt that the first had raised and cancelled it.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Only a window system shows the saver: without one SDL would fall back to its offscreen
    // driver, and the show would run unseen, with no input to end it. SDL_VIDEODRIVER, when
    // the user sets it, still wins.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, x11_only ? "x11" : "x11,wayland");
}

}  // namespace

SdlBackend::SdlBackend(std::optional<unsigned long> given_window) : given_(given_window) {}
SdlBackend::~SdlBackend() { close(); }

bool SdlBackend::open(int& width, int& height, int depth, std::string& error) {
    set_hints(given_.has_value());
    install_x11_handlers();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL cannot start video: ") + SDL_GetError();
        return false;
    }
    started_ = true;
    install_x11_handlers();  // in place of the one SDL has just put in
    if (!(given_ ? open_given_window(width, height, error) : open_own_window(width, height, error)))
        return false;
    find_x11_window();
    // No glimview runs on without its window: when another client destroys it, the run ends.
    if (!given_ && x_window_) watch_x11_window(x_window_);
    width_ = width;
    height_ = height;
    return surface_.attach(window_, error);
}

bool SdlBackend::pointer_position(int& x, int& y) {
    if (!window_ || given_) return false;
    SDL_PumpEvents();
    int global_x = 0, global_y = 0, window_x = 0, window_y = 0;
    SDL_GetGlobalMouseState(&global_x, &global_y);
    if (apart_) {
        x = global_x;
        y = global_y;
        desktop_windows_.desktop_to_screen(x, y);
        return true;
    }
    SDL_GetWindowPosition(window_, &window_x, &window_y);
    x = global_x - window_x;
    y = global_y - window_y;
    window_to_screen(x, y, view_, scale_);
    return true;
}

void SdlBackend::present(const Screen& screen, const std::vector<Area>& areas) {
    if (screen.width() != width_ || screen.height() != height_) return;
    if (apart_) {
        desktop_windows_.present(screen, areas);
        return;
    }
    if (view_changed_) {
        view_changed_ = false;
        surface_.present(screen, {view_}, view_, scale_);
        return;
    }
    surface_.present(screen, areas, view_, scale_);
}

void SdlBackend::poll(std::vector<InputEvent>& events) {
    events.insert(events.end(), pending_.begin(), pending_.end());
    pending_.clear();
    // Pumping SDL is a trip to the window system. A program that looks for input in a
    // tight loop (after every row of a decoding picture) would pay it thousands of times
    // a second, so the window system is asked at most once a millisecond.
    uint64_t now = SDL_GetTicks64();
    if (now == last_pump_ms_) return;
    last_pump_ms_ = now;
    SDL_Event event;
    while (started_ && SDL_PollEvent(&event)) take(event, events);
    keep_window();
}

void SdlBackend::wait_until(uint32_t deadline_ms) {
    if (!started_) {
        core::clock().advance_to(deadline_ms);
        return;
    }
    bool elsewhere = lock_.keyboard_elsewhere();
    for (;;) {
        keep_window();
        // The keyboard taken or freed by another program: the platform says so at once.
        if (!pending_.empty() || x11_window_gone() || lock_.keyboard_elsewhere() != elsewhere) return;
        int32_t remaining = static_cast<int32_t>(deadline_ms - core::clock().now_ms());
        if (remaining <= 0) return;
        // A lock missing a grab tries again a few times a second, also in a long wait.
        if (lock_.active()) remaining = std::min<int32_t>(remaining, 100);
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, remaining)) {
            std::vector<InputEvent> translated;
            take(event, translated);
            pending_.insert(pending_.end(), translated.begin(), translated.end());
            if (!translated.empty()) return;
        }
    }
}

void SdlBackend::show_cursor(bool shown) {
    cursor_shown_ = shown;
    // Over a window we were given, the cursor is its owner's business.
    if (started_ && !given_) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void SdlBackend::close() {
    silence_x11_errors();
    desktop_windows_.clear();
    apart_ = false;
    covers_.stop();  // out of the lock's parent before it goes
    lock_.end();
    surface_.detach();
    if (window_ && !given_ && x_display_ && x11_window_gone()) destroy_dead_window();
    else if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (started_) SDL_Quit();
    started_ = false;
    watch_x11_window(0);
}

const char* SdlBackend::name() const { return "sdl"; }

bool SdlBackend::open_own_window(int& width, int& height, std::string& error) {
    Uint32 flags = SDL_WINDOW_SHOWN;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (width <= 0 || height <= 0) {
        // Borderless at the primary display's bounds: a full-screen-desktop window would
        // keep its requested size on an X server without a window manager. It shows once
        // there is something to show, and then follows the program's windows.
        // The show's screen is the primary monitor; SDL's displays are outputs, which
        // may carry several monitors.
        MonitorArea primary;
        bool x11 = std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
        if (x11 && x11_primary_monitor(primary)) {
            bounds_ = SDL_Rect{primary.x, primary.y, primary.width, primary.height};
        } else if (SDL_GetDisplayBounds(0, &bounds_) != 0) {
            error = std::string("SDL cannot tell the display size: ") + SDL_GetError();
            return false;
        }
        x = bounds_.x;
        y = bounds_.y;
        width = bounds_.w;
        height = bounds_.h;
        flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
        follows_windows_ = true;
    }
    view_ = Area{0, 0, width, height};
    window_ = SDL_CreateWindow("Glimmerframes", x, y, width, height, flags);
    if (!window_) {
        error = std::string("SDL cannot open a window: ") + SDL_GetError();
        return false;
    }
    show_program_icon(window_);
    if (!follows_windows_) SDL_RaiseWindow(window_);
    managed_desktop_ = follows_windows_ && desktop_has_window_manager(window_);
    return true;
}

bool SdlBackend::open_given_window(int& width, int& height, std::string& error) {
    unsigned long id = given_id_ = *given_ ? *given_ : x11_root_window();
    if (!id) {
        error = "cannot find the root window of the X display";
        return false;
    }
    watch_x11_window(id);
    window_ = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<uintptr_t>(id)));
    if (!window_) {
        char text[64];
        std::snprintf(text, sizeof text, "cannot draw into window 0x%lx: ", id);
        error = text + std::string(SDL_GetError());
        return false;
    }
    SDL_GetWindowSize(window_, &width, &height);
    view_ = Area{0, 0, width, height};
    // Its owner may destroy or uncover it at any time: we hear of both through X.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(info.info.x11.display, id, &attributes))
            XSelectInput(info.info.x11.display, id,
                         attributes.your_event_mask | StructureNotifyMask | ExposureMask);
    }
    return true;
}

void SdlBackend::find_x11_window() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
    x_display_ = info.info.x11.display;
    x_window_ = info.info.x11.window;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void SdlBackend::take(const SDL_Event& event, std::vector<InputEvent>& out) {
    if (apart_ && event.type != SDL_QUIT) {
        desktop_windows_.take(event, out);
        return;
    }
    WindowNews news;
    size_t first = out.size();
    if (event.type == SDL_SYSWMEVENT && event.syswm.msg && event.syswm.msg->subsystem == SDL_SYSWM_X11)
        take_x11(event.syswm.msg->msg.x11.event, out);
    translate_sdl_event(event, !given_, given_ ? given_id_ : x_window_, out, news);
    // The window shows the view from its corner: its points are the view's.
    for (size_t i = first; i < out.size(); ++i) window_to_screen(out[i].x, out[i].y, view_, scale_);
    if (news.gone) note_x11_window_gone();
    if (news.exposed && !x11_window_gone()) {
        const Screen& s = screen();
        present(s, {Area{0, 0, s.width(), s.height()}});
    }
}

bool x11_can_run_here() {
    const char* name = std::getenv("DISPLAY");
    return name && *name && x11_root_window();
}

std::unique_ptr<Backend> make_sdl_backend(const DisplaySetting& setting, std::string&) {
    return std::make_unique<SdlBackend>(setting.given_window);
}

}  // namespace glim::display
