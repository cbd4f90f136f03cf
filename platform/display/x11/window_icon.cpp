#include "window_icon.h"

#include "display/program_icon.h"

namespace glim::display {

void show_program_icon(SDL_Window* window) {
    const ProgramIcon& icon = program_icon();
    if (!window || icon.argb.empty()) return;
    // SDL copies the pixels; the surface only lends them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon.argb.data()), icon.width,
                                                              icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace glim::display
