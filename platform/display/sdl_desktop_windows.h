// Each visible top-level window of the program in an SDL window of its own on the desktop:
// titled with its caption, a transient of its owner's desktop window, an owned pop-up (a
// dropped list) unmanaged at its place. Each shows its part of the screen through its own
// window surface. The desktop's moves, focus changes and close requests come back as input
// for the window concerned, and pointer input in screen coordinates.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "desktop_window.h"
#include "input_event.h"
#include "sdl_window_surface.h"

namespace glim::display {

class Screen;

// True when a window manager runs on the X display of `window` (one that says so on the root
// window): without one, nobody would draw title bars or let the user move windows.
bool desktop_has_window_manager(SDL_Window* window);

class SdlDesktopWindows {
public:
    ~SdlDesktopWindows() { clear(); }

    // Makes the desktop windows those of `wanted` (top first), the screen's top-left corner
    // lying at `origin_x`, `origin_y` on the desktop.
    void follow(const std::vector<DesktopWindow>& wanted, int origin_x, int origin_y);
    void clear();
    // Shows the areas of the screen that changed in every window they touch.
    void present(const Screen& screen, const std::vector<Area>& areas);
    // Turns an event of one of these windows into input (an event of a window already gone
    // gives none).
    void take(const SDL_Event& event, std::vector<InputEvent>& out);

private:
    struct Shown {
        DesktopWindow window;
        SDL_Window* sdl = nullptr;
        Uint32 sdl_id = 0;
        WindowSurface surface;
        bool fresh = true;  // all of it is to be shown anew
        bool placed = false;  // the window manager has placed it
        // Positions we asked for that the desktop has not yet reported back.
        std::vector<SDL_Point> requested;
    };

    Shown* find(uint16_t id);
    Shown* find_sdl(Uint32 sdl_id);
    void open(const DesktopWindow& wanted);
    void update(Shown& shown, const DesktopWindow& wanted);
    void moved(Shown& shown, int x, int y, std::vector<InputEvent>& out);
    void destroy(Shown& shown);

    std::vector<std::unique_ptr<Shown>> shown_;
    int origin_x_ = 0, origin_y_ = 0;
    uint16_t active_ = 0;
};

}  // namespace glim::display
