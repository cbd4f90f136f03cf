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
#include "display/desktop_view.h"
#include "display/scaled_view.h"
#include "display/screen.h"
#include "desktop_windows.h"
#include "sdl_events.h"
#include "window_surface.h"
#include "guard.h"
#include "lock.h"
#include "monitors.h"
#include "window_icon.h"

namespace glim::display {

namespace {

// The window an event of the structure family is about (its `event` is where it was heard).
Window subject_of(const XEvent& event) {
    switch (event.type) {
    case MapNotify: return event.xmap.window;
    case UnmapNotify: return event.xunmap.window;
    case ConfigureNotify: return event.xconfigure.window;
    case CirculateNotify: return event.xcirculate.window;
    case DestroyNotify: return event.xdestroywindow.window;
    default: return event.xany.window;
    }
}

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

class SdlBackend final : public Backend {
public:
    explicit SdlBackend(std::optional<unsigned long> given_window) : given_(given_window) {}
    ~SdlBackend() override { close(); }

    bool open(int& width, int& height, int depth, std::string& error) override {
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

    // The pointer need not move for us to know where it is: a window that opens under it
    // only reports it with its first motion event.
    bool pointer_position(int& x, int& y) override {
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

    void follow_windows(const Area& covered) override {
        if (!follows_windows_) return;
        if (apart_) {
            desktop_windows_.clear();
            apart_ = false;
        }
        Area wanted = desktop_view(covered, width_, height_);
        if (shown_ && wanted == view_) return;
        bool whole = wanted == Area{0, 0, width_, height_};
        surface_.release();  // the surface is about to change size
        SDL_SetWindowBordered(window_, whole ? SDL_FALSE : SDL_TRUE);
        scale_ = view_scale(std::getenv("GLIM_SCALE"), wanted, width_, height_, bounds_.w, bounds_.h);
        int window_width = wanted.width() * scale_, window_height = wanted.height() * scale_;
        SDL_SetWindowSize(window_, window_width, window_height);
        // Centred where the part lies, kept on the display when scaled up.
        int left = std::clamp((wanted.left + wanted.right - window_width) / 2, 0, bounds_.w - window_width);
        int top = std::clamp((wanted.top + wanted.bottom - window_height) / 2, 0, bounds_.h - window_height);
        SDL_SetWindowPosition(window_, bounds_.x + left, bounds_.y + top);
        view_ = wanted;
        view_changed_ = true;
        if (!shown_) {
            SDL_ShowWindow(window_);
            SDL_RaiseWindow(window_);
            shown_ = true;
            lock_.mapped();
        }
    }

    bool shows_windows_apart() const override { return follows_windows_ && managed_desktop_; }

    void show_windows_apart(const std::vector<DesktopWindow>& windows) override {
        if (!shows_windows_apart()) return;
        if (shown_) {
            surface_.release();  // the screen's frame may live in the window's surface
            SDL_HideWindow(window_);
            shown_ = false;
        }
        apart_ = true;
        desktop_windows_.follow(windows, bounds_);
    }

    void cover_other_monitors(std::optional<uint32_t> rgb) override {
        bool wanted = rgb && x_display_ && follows_windows_ && view_ == Area{0, 0, width_, height_};
        if (!wanted) {
            covers_.stop();
            return;
        }
        covers_.start(x_display_, MonitorArea{bounds_.x, bounds_.y, width_, height_}, *rgb);
    }

    void present(const Screen& screen, const std::vector<Area>& areas) override {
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

    void poll(std::vector<InputEvent>& events) override {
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

    void wait_until(uint32_t deadline_ms) override {
        if (!started_) {
            core::clock().advance_to(deadline_ms);
            return;
        }
        for (;;) {
            keep_window();
            if (!pending_.empty() || x11_window_gone()) return;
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

    void show_cursor(bool shown) override {
        cursor_shown_ = shown;
        // Over a window we were given, the cursor is its owner's business.
        if (started_ && !given_) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    }

    // On X11 the lock holds the input on the server (see x11_lock.h). Elsewhere SDL holds
    // the grab whenever the window has the input focus. A window we were given belongs to a
    // program that guards the input itself.
    bool window_lost() const override { return x11_window_gone(); }

    bool grab_input(bool grabbed) override {
        if (!window_ || given_) return false;
        if (x_display_) {
            if (grabbed && !lock_.active()) {
                // SDL would take the pointer for itself while a button is down, and let
                // every grab go once it is up.
                SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
                lock_.begin(x_display_, x_window_, core::clock().now_ms());
                // A protected show survives the loss of its window: it puts up another.
                watch_x11_window(x_window_, true);
            } else if (!grabbed && lock_.active()) {
                lock_.end();
                watch_x11_window(x_window_);
            }
            return true;
        }
        SDL_SetWindowKeyboardGrab(window_, grabbed ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowMouseGrab(window_, grabbed ? SDL_TRUE : SDL_FALSE);
        return SDL_GetWindowKeyboardGrab(window_) == (grabbed ? SDL_TRUE : SDL_FALSE);
    }

    void close() override {
        silence_x11_errors();
        desktop_windows_.clear();
        apart_ = false;
        lock_.end();
        covers_.stop();
        surface_.detach();
        if (window_ && !given_ && x_display_ && x11_window_gone()) destroy_dead_window();
        else if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (started_) SDL_Quit();
        started_ = false;
        watch_x11_window(0);
    }

    const char* name() const override { return "sdl"; }

private:
    bool open_own_window(int& width, int& height, std::string& error) {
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

    bool open_given_window(int& width, int& height, std::string& error) {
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

    // SDL's X connection and window, where SDL runs on X11; X's own events then reach us
    // too (a destroyed window, the monitors, what the lock watches).
    void find_x11_window() {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
        x_display_ = info.info.x11.display;
        x_window_ = info.info.x11.window;
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }

    // A protected show whose window another client has destroyed puts up a new one at once.
    void keep_window() {
        if (!lock_.active()) return;
        if (take_x11_window_lost()) replace_lost_window();
        lock_.keep(core::clock().now_ms());
    }

    // SDL hides a window before destroying it, and waits for the server to say it is
    // unmapped; of a window that no longer exists it cannot even tell whether it is mapped.
    // So it is told, ahead of the server, that it is.
    void destroy_dead_window() {
        XEvent unmapped{};
        unmapped.xunmap.type = UnmapNotify;
        unmapped.xunmap.display = x_display_;
        unmapped.xunmap.event = unmapped.xunmap.window = x_window_;
        XPutBackEvent(x_display_, &unmapped);
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        XSync(x_display_, False);  // what the server says of the dead window, while it is watched
    }

    void replace_lost_window() {
        surface_.detach();
        destroy_dead_window();
        window_ = SDL_CreateWindow("Glimmerframes", bounds_.x + view_.left, bounds_.y + view_.top, view_.width(),
                                   view_.height(), SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
        std::string error;
        if (!window_ || !surface_.attach(window_, error)) {
            std::fprintf(stderr, "%s: cannot put up the show's window again: %s\n", program_invocation_short_name,
                         window_ ? error.c_str() : SDL_GetError());
            std::exit(1);  // nothing shows the lock any more: better no program than a blind one
        }
        show_program_icon(window_);
        find_x11_window();
        watch_x11_window(x_window_, true);
        lock_.replace_window(x_window_);
        SDL_ShowWindow(window_);
        lock_.mapped();
        SDL_ShowCursor(cursor_shown_ ? SDL_DISABLE : SDL_ENABLE);  // SDL sets the cursor on
        SDL_ShowCursor(cursor_shown_ ? SDL_ENABLE : SDL_DISABLE);  // a change only
        const Screen& s = screen();
        view_changed_ = true;
        present(s, {Area{0, 0, s.width(), s.height()}});
    }

    void take(const SDL_Event& event, std::vector<InputEvent>& out) {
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

    void take_x11(const XEvent& event, std::vector<InputEvent>& out) {
        if (given_) return;
        covers_.take(event, out);
        Window subject = subject_of(event);
        bool ours = subject == x_window_ || covers_.owns(subject);
        if (lock_.take(event, ours)) {
            XRaiseWindow(x_display_, x_window_);
            covers_.raise();
        }
    }

    std::optional<unsigned long> given_;
    unsigned long given_id_ = 0;
    bool started_ = false;
    SDL_Window* window_ = nullptr;
    Display* x_display_ = nullptr;  // SDL's, on X11
    unsigned long x_window_ = 0;
    InputLock lock_;
    MonitorCovers covers_;
    bool cursor_shown_ = true;
    WindowSurface surface_;
    int width_ = 0, height_ = 0;
    bool follows_windows_ = false;  // our own window at the display's size
    SDL_Rect bounds_ = {0, 0, 0, 0};  // the display's, on the desktop
    Area view_;                     // the part of the screen the window shows
    int scale_ = 1;                 // each of its pixels shown this many times each way
    bool shown_ = false;
    bool view_changed_ = false;
    bool managed_desktop_ = false;  // a window manager draws title bars and moves windows
    bool apart_ = false;            // each window of the program in a desktop window of its own
    SdlDesktopWindows desktop_windows_;
    std::deque<InputEvent> pending_;
    uint64_t last_pump_ms_ = ~uint64_t(0);
};

}  // namespace

bool x11_can_run_here() {
    const char* name = std::getenv("DISPLAY");
    return name && *name && x11_root_window();
}

std::unique_ptr<Backend> make_sdl_backend(const DisplaySetting& setting, std::string&) {
    return std::make_unique<SdlBackend>(setting.given_window);
}

}  // namespace glim::display
