// Each visible top-level window of the program in an SDL window of its own on the desktop:
// titled with its caption, a transient of its owner's desktop window, an owned pop-up (a
// dropped list) unmanaged at its place. Each shows its part of the screen through its own
// window surface. The desktop's moves, focus changes and close requests come back as input
// for the window concerned, and pointer input in screen coordinates.
// At a scale above 1 (scaled_view.h: one for all the windows, the largest of them still fitting
// the display) each shows its part with every pixel repeated, and the desktop is the screen
// magnified about the display's centre: every place on the screen, not only each window's size,
// is multiplied out from there. So a dialog centred over its owner, or on the screen, stays
// centred as the desktop shows it, and a move by the user of s pixels is one of a pixel on the
// screen. An owned window is placed from where its owner's desktop window actually is (the
// user's moves need not fall on that grid), so that a dropped list lies right at its combo box.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "display/desktop_window.h"
#include "display/input_event.h"
#include "window_surface.h"

namespace glim::display {

class Screen;

// True when a window manager runs on the X display of `window` (one that says so on the root
// window): without one, nobody would draw title bars or let the user move windows.
bool desktop_has_window_manager(SDL_Window* window);

class SdlDesktopWindows {
public:
    ~SdlDesktopWindows() { clear(); }

    // Makes the desktop windows those of `wanted` (top first), the screen lying on `display`
    // (of the screen's size) on the desktop.
    void follow(const std::vector<DesktopWindow>& wanted, const SDL_Rect& display);
    void clear();
    // Shows the areas of the screen that changed in every window they touch.
    void present(const Screen& screen, const std::vector<Area>& areas);
    // Turns an event of one of these windows into input (an event of a window already gone
    // gives none).
    void take(const SDL_Event& event, std::vector<InputEvent>& out);
    // A point of the desktop, in screen coordinates.
    void desktop_to_screen(int& x, int& y) const;

private:
    struct Shown {
        DesktopWindow window;
        SDL_Window* sdl = nullptr;
        Uint32 sdl_id = 0;
        WindowSurface surface;
        int scale = 1;  // each pixel of its part shown this many times each way
        bool fresh = true;  // all of it is to be shown anew
        bool placed = false;  // the window manager has placed it
        SDL_Point desktop = {0, 0};  // where its inside lies on the desktop, asked for or reported
        // Positions we asked for that the desktop has not yet reported back.
        std::vector<SDL_Point> requested;
    };

    Shown* find(uint16_t id);
    Shown* find_sdl(Uint32 sdl_id);
    void open(const DesktopWindow& wanted);
    void update(Shown& shown, const DesktopWindow& wanted);
    void moved(Shown& shown, int x, int y, std::vector<InputEvent>& out);
    void destroy(Shown& shown);
    // Where the inside of the desktop window for `wanted` is to lie on the desktop.
    SDL_Point desktop_place(const DesktopWindow& wanted);

    std::vector<std::unique_ptr<Shown>> shown_;
    SDL_Rect display_ = {0, 0, 0, 0};
    int scale_ = 1;
    uint16_t active_ = 0;
};

}  // namespace glim::display
