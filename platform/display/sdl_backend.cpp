#include "sdl_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

#include "core/clock.h"
#include "desktop_view.h"
#include "scaled_view.h"
#include "screen.h"
#include "sdl_events.h"
#include "sdl_window_surface.h"
#include "x11_guard.h"

namespace glim::display {

namespace {

void set_hints(bool x11_only) {
    // We end the run on SIGTERM ourselves: SDL would make it a quit event a busy program
    // never reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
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
        SDL_GetWindowPosition(window_, &window_x, &window_y);
        x = global_x - window_x;
        y = global_y - window_y;
        window_to_screen(x, y, view_, scale_);
        return true;
    }

    void follow_windows(const Area& covered) override {
        if (!follows_windows_) return;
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
        }
    }

    void present(const Screen& screen, const std::vector<Area>& areas) override {
        if (screen.width() != width_ || screen.height() != height_) return;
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
    }

    void wait_until(uint32_t deadline_ms) override {
        if (!started_) {
            core::clock().advance_to(deadline_ms);
            return;
        }
        for (;;) {
            if (!pending_.empty() || x11_window_gone()) return;
            int32_t remaining = static_cast<int32_t>(deadline_ms - core::clock().now_ms());
            if (remaining <= 0) return;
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
        // Over a window we were given, the cursor is its owner's business.
        if (started_ && !given_) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    }

    // SDL holds the grab whenever the window has the input focus, also after losing it. A
    // window we were given belongs to a program that guards the input itself.
    bool grab_input(bool grabbed) override {
        if (!window_ || given_) return false;
        SDL_SetWindowKeyboardGrab(window_, grabbed ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowMouseGrab(window_, grabbed ? SDL_TRUE : SDL_FALSE);
        return SDL_GetWindowKeyboardGrab(window_) == (grabbed ? SDL_TRUE : SDL_FALSE);
    }

    void close() override {
        silence_x11_errors();
        surface_.detach();
        if (window_) SDL_DestroyWindow(window_);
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
            if (SDL_GetDisplayBounds(0, &bounds_) != 0) {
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
        if (!follows_windows_) SDL_RaiseWindow(window_);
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
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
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

    void take(const SDL_Event& event, std::vector<InputEvent>& out) {
        WindowNews news;
        size_t first = out.size();
        translate_sdl_event(event, !given_, given_id_, out, news);
        // The window shows the view from its corner: its points are the view's.
        for (size_t i = first; i < out.size(); ++i) window_to_screen(out[i].x, out[i].y, view_, scale_);
        if (news.gone) note_x11_window_gone();
        if (news.exposed && !x11_window_gone()) {
            const Screen& s = screen();
            present(s, {Area{0, 0, s.width(), s.height()}});
        }
    }

    std::optional<unsigned long> given_;
    unsigned long given_id_ = 0;
    bool started_ = false;
    SDL_Window* window_ = nullptr;
    WindowSurface surface_;
    int width_ = 0, height_ = 0;
    bool follows_windows_ = false;  // our own window at the display's size
    SDL_Rect bounds_ = {0, 0, 0, 0};  // the display's, on the desktop
    Area view_;                     // the part of the screen the window shows
    int scale_ = 1;                 // each of its pixels shown this many times each way
    bool shown_ = false;
    bool view_changed_ = false;
    std::deque<InputEvent> pending_;
    uint64_t last_pump_ms_ = ~uint64_t(0);
};

}  // namespace

std::unique_ptr<Backend> make_sdl_backend(std::optional<unsigned long> given_window) {
    return std::make_unique<SdlBackend>(given_window);
}

}  // namespace glim::display
