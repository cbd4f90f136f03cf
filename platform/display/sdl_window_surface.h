// Presentation through the window's own surface: the areas that changed are converted
// straight into it and sent with SDL_UpdateWindowSurfaceRects, which on X11 is one shared-
// memory image put per area. No OpenGL is involved: on a machine without a GPU, a texture
// drawn whole every frame through Mesa's software rasteriser cost two cores and 90 MB.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "damage.h"

namespace glim::display {

class Screen;

class WindowSurface {
public:
    bool attach(SDL_Window* window, std::string& error);
    void detach() { window_ = nullptr; surface_ = nullptr; }
    // Converts and sends these areas of the screen that lie in `view`, the part of the
    // screen the window shows from its top-left corner (all of the view when the surface is
    // new).
    void present(const Screen& screen, const std::vector<Area>& areas, const Area& view);

private:
    // The window's surface, anew after a resize (which empties it).
    SDL_Surface* current_surface(bool& replaced);

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    std::vector<uint32_t> scratch_;
    std::vector<SDL_Rect> rects_;
};

}  // namespace glim::display
