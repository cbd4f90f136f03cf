// Presentation through the window's own surface: the areas that changed are converted
// straight into it and sent with SDL_UpdateWindowSurfaceRects, which on X11 is one shared-
// memory image put per area. No OpenGL is involved: on a machine without a GPU, a texture
// drawn whole every frame through Mesa's software rasteriser cost two cores and 90 MB.
// When the surface has the 24-bit screen's very layout, the screen's frame moves into it
// and drawing lands there directly: presenting is then only the put.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "display/damage.h"

namespace glim::display {

class Screen;

class WindowSurface {
public:
    bool attach(SDL_Window* window, std::string& error);
    // Before the window goes: the screen's frame leaves the surface first.
    void detach() {
        release();
        window_ = nullptr;
        surface_ = nullptr;
    }
    // Converts and sends these areas of the screen that lie in `view`, the part of the
    // screen the window shows from its top-left corner with each pixel repeated `scale`
    // times each way (all of the view when the surface is new).
    void present(const Screen& screen, const std::vector<Area>& areas, const Area& view, int scale);
    // Takes the screen's frame back out of the surface (present lends it again when it can).
    void release();

private:
    // The window's surface, anew after a resize (which empties it).
    SDL_Surface* current_surface(bool& replaced);
    // Moves the screen's frame into the surface when their layouts are the same.
    bool lend_to_screen(SDL_Surface* surface, const Screen& screen, const Area& view);
    bool lent_ = false;

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    std::vector<uint32_t> scratch_;
    std::vector<uint32_t> converted_;  // scaled pixels on their way to another format
    std::vector<SDL_Rect> rects_;
};

}  // namespace glim::display
