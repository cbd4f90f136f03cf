#include "window_surface.h"

#include <algorithm>

#include "display/scaled_view.h"
#include "display/screen.h"

namespace glim::display {

bool WindowSurface::attach(SDL_Window* window, std::string& error) {
    window_ = window;
    surface_ = SDL_GetWindowSurface(window);
    if (!surface_) {
        error = std::string("SDL cannot give the window a surface: ") + SDL_GetError();
        window_ = nullptr;
        return false;
    }
    return true;
}

SDL_Surface* WindowSurface::current_surface(bool& replaced) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    replaced = surface != surface_;
    surface_ = surface;
    return surface;
}

bool WindowSurface::lend_to_screen(SDL_Surface* surface, const Screen& screen, const Area& view) {
    Uint32 format = surface->format->format;
    bool same_layout = (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) &&
                       !SDL_MUSTLOCK(surface) && surface->w == screen.width() && surface->h == screen.height() &&
                       view == Area{0, 0, screen.width(), screen.height()};
    // The one screen; `screen` is it, seen read-only through the backend contract.
    lent_ = same_layout && display::screen().lend_frame(static_cast<uint8_t*>(surface->pixels), surface->pitch);
    return lent_;
}

void WindowSurface::release() {
    if (!lent_) return;
    display::screen().return_frame();
    lent_ = false;
}

void WindowSurface::present(const Screen& screen, const std::vector<Area>& areas, const Area& view, int scale) {
    if (!window_) return;
    // A window of another size is about to get a new surface, and the old one's memory goes
    // with the next SDL_GetWindowSurface: the frame must leave it first.
    int window_width = 0, window_height = 0;
    SDL_GetWindowSize(window_, &window_width, &window_height);
    if (lent_ && (window_width != surface_->w || window_height != surface_->h)) release();
    bool replaced = false;
    SDL_Surface* surface = current_surface(replaced);
    if (!surface) return;
    // A screen configured anew has its own frame again.
    if (lent_ && screen.frame().lent != surface->pixels) lent_ = false;
    if (lent_ || lend_to_screen(surface, screen, view)) {
        rects_.clear();
        if (replaced) rects_.push_back(SDL_Rect{view.left, view.top, view.width(), view.height()});
        else
            for (const Area& a : areas) rects_.push_back(SDL_Rect{a.left, a.top, a.width(), a.height()});
        SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
        return;
    }
    Area limit = Area{view.left, view.top, view.left + surface->w / scale, view.top + surface->h / scale}.intersect(
        Area{0, 0, screen.width(), screen.height()});
    std::vector<Area> whole{limit};
    const std::vector<Area>& todo = replaced ? whole : areas;
    // Our 24-bit pixels are already 0x00RRGGBB, the usual X visual: no conversion step.
    Uint32 format = surface->format->format;
    bool direct = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    rects_.clear();
    for (const Area& wanted : todo) {
        Area a = wanted.intersect(limit);
        if (a.empty()) continue;
        Area shown = window_area(a, view, scale);
        if (direct) {
            draw_view(screen, a, view, scale, static_cast<uint32_t*>(surface->pixels),
                      static_cast<size_t>(surface->pitch) / 4, scratch_);
        } else {
            converted_.resize(static_cast<size_t>(shown.width()) * shown.height());
            draw_view(screen, a, a, scale, converted_.data(), static_cast<size_t>(shown.width()), scratch_);
            auto* target = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(shown.top) * surface->pitch +
                           static_cast<size_t>(shown.left) * surface->format->BytesPerPixel;
            SDL_ConvertPixels(shown.width(), shown.height(), SDL_PIXELFORMAT_RGB888, converted_.data(),
                              shown.width() * 4, format, target, surface->pitch);
        }
        rects_.push_back(SDL_Rect{shown.left, shown.top, shown.width(), shown.height()});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!rects_.empty()) SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
}

}  // namespace glim::display
