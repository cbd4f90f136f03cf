// The SDL backend following the program's windows: the window shows just the part of the
// screen they cover, or, under a window manager, each of them in a desktop window of its own.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "display/desktop_view.h"
#include "display/scaled_view.h"
#include "sdl_backend_class.h"

namespace glim::display {

void SdlBackend::follow_windows(const Area& covered) {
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

bool SdlBackend::shows_windows_apart() const { return follows_windows_ && managed_desktop_; }

void SdlBackend::show_windows_apart(const std::vector<DesktopWindow>& windows) {
    if (!shows_windows_apart()) return;
    if (shown_) {
        surface_.release();  // the screen's frame may live in the window's surface
        SDL_HideWindow(window_);
        shown_ = false;
    }
    apart_ = true;
    desktop_windows_.follow(windows, bounds_);
}

}  // namespace glim::display
