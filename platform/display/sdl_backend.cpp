#include "sdl_backend.h"

#include <SDL.h>

#include <cstdlib>
#include <deque>
#include <vector>

#include "core/clock.h"
#include "screen.h"
#include "sdl_keys.h"

namespace glim::display {

namespace {

class SdlBackend final : public Backend {
public:
    ~SdlBackend() override { close(); }

    bool open(int& width, int& height, int depth, std::string& error) override {
        // We end the run on SIGTERM ourselves: SDL would make it a quit event a busy
        // program never reads.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = std::string("SDL cannot start video: ") + SDL_GetError();
            return false;
        }
        started_ = true;
        Uint32 flags = SDL_WINDOW_SHOWN;
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        if (width <= 0 || height <= 0) {
            // Borderless at the display's bounds: a full-screen-desktop window would keep its
            // requested size on an X server without a window manager.
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(0, &bounds) != 0) {
                error = std::string("SDL cannot tell the display size: ") + SDL_GetError();
                return false;
            }
            x = bounds.x;
            y = bounds.y;
            width = bounds.w;
            height = bounds.h;
            flags |= SDL_WINDOW_BORDERLESS;
        }
        window_ = SDL_CreateWindow("Glimmerframes", x, y, width, height, flags);
        if (!window_) {
            error = std::string("SDL cannot open a window: ") + SDL_GetError();
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            error = std::string("SDL cannot render: ") + SDL_GetError();
            return false;
        }
        SDL_RenderSetLogicalSize(renderer_, width, height);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     width, height);
        if (!texture_) {
            error = std::string("SDL cannot make a texture: ") + SDL_GetError();
            return false;
        }
        width_ = width;
        height_ = height;
        pixels_.assign(static_cast<size_t>(width) * height, 0);
        SDL_RaiseWindow(window_);
        return true;
    }

    // The pointer need not move for us to know where it is: a window that opens under it
    // only reports it with its first motion event.
    bool pointer_position(int& x, int& y) override {
        if (!window_) return false;
        SDL_PumpEvents();
        int global_x = 0, global_y = 0, window_x = 0, window_y = 0;
        SDL_GetGlobalMouseState(&global_x, &global_y);
        SDL_GetWindowPosition(window_, &window_x, &window_y);
        x = global_x - window_x;
        y = global_y - window_y;
        return true;
    }

    // SDL holds the grab whenever the window has the input focus, also after losing it.
    bool grab_input(bool grabbed) override {
        if (!window_) return false;
        SDL_SetWindowKeyboardGrab(window_, grabbed ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowMouseGrab(window_, grabbed ? SDL_TRUE : SDL_FALSE);
        return SDL_GetWindowKeyboardGrab(window_) == (grabbed ? SDL_TRUE : SDL_FALSE);
    }

    void present(const Screen& screen) override {
        if (!texture_ || screen.width() != width_ || screen.height() != height_) return;
        screen.to_rgb(pixels_.data());
        SDL_UpdateTexture(texture_, nullptr, pixels_.data(), width_ * 4);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        last_present_ = core::clock().now_ms();
    }

    void poll(std::vector<InputEvent>& events) override {
        events.insert(events.end(), pending_.begin(), pending_.end());
        pending_.clear();
        SDL_Event event;
        while (started_ && SDL_PollEvent(&event)) translate(event, events);
        // An exposed window, or one left alone long, is shown again.
        if (needs_redraw_ || core::clock().now_ms() - last_present_ > 1000) {
            needs_redraw_ = false;
            if (Screen* s = &screen(); s->width() == width_ && s->height() == height_) present(*s);
        }
    }

    void wait_until(uint32_t deadline_ms) override {
        if (!started_) {
            core::clock().advance_to(deadline_ms);
            return;
        }
        for (;;) {
            if (!pending_.empty()) return;
            int32_t remaining = static_cast<int32_t>(deadline_ms - core::clock().now_ms());
            if (remaining <= 0) return;
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, remaining)) {
                std::vector<InputEvent> translated;
                translate(event, translated);
                pending_.insert(pending_.end(), translated.begin(), translated.end());
                if (!translated.empty()) return;
            }
        }
    }

    void show_cursor(bool shown) override {
        if (started_) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    }

    void close() override {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        texture_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
        if (started_) SDL_Quit();
        started_ = false;
    }

    const char* name() const override { return "sdl"; }

private:
    void translate(const SDL_Event& event, std::vector<InputEvent>& out) {
        switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int key = virtual_key_of(event.key.keysym.sym);
            if (!key) break;
            InputEvent e{event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp};
            e.key = key;
            out.push_back(e);
            break;
        }
        case SDL_MOUSEMOTION: {
            InputEvent e{InputEvent::Type::MouseMove};
            e.x = event.motion.x;
            e.y = event.motion.y;
            out.push_back(e);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            InputEvent e{event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::ButtonDown
                                                           : InputEvent::Type::ButtonUp};
            e.x = event.button.x;
            e.y = event.button.y;
            if (event.button.button == SDL_BUTTON_LEFT) e.button = MouseButton::Left;
            else if (event.button.button == SDL_BUTTON_RIGHT) e.button = MouseButton::Right;
            else if (event.button.button == SDL_BUTTON_MIDDLE) e.button = MouseButton::Middle;
            else break;
            out.push_back(e);
            break;
        }
        case SDL_QUIT: out.push_back(InputEvent{InputEvent::Type::CloseRequest}); break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                out.push_back(InputEvent{InputEvent::Type::CloseRequest});
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       event.window.event == SDL_WINDOWEVENT_SHOWN) {
                needs_redraw_ = true;
            }
            break;
        default: break;
        }
    }

    bool started_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> pixels_;
    std::deque<InputEvent> pending_;
    bool needs_redraw_ = true;
    uint32_t last_present_ = 0;
};

}  // namespace

std::unique_ptr<Backend> make_sdl_backend() { return std::make_unique<SdlBackend>(); }

bool sdl_display_reachable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

}  // namespace glim::display
