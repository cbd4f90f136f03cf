// The SDL backend's class, shared by the files that implement it: the window itself
// (sdl_backend.cpp), following the program's windows (sdl_windows_apart.cpp), the covers of
// the other monitors (sdl_covers.cpp), the lock's glue (sdl_lock_glue.cpp) and the
// replacement of a window another client destroyed (sdl_window_replacement.cpp).
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "display/backend.h"
#include "desktop_windows.h"
#include "lock.h"
#include "monitors.h"
#include "window_surface.h"

namespace glim::display {

class SdlBackend final : public Backend {
public:
    explicit SdlBackend(std::optional<unsigned long> given_window);
    ~SdlBackend() override;

    bool open(int& width, int& height, int depth, std::string& error) override;
    // The pointer need not move for us to know where it is: a window that opens under it
    // only reports it with its first motion event.
    bool pointer_position(int& x, int& y) override;
    void follow_windows(const Area& covered) override;
    bool shows_windows_apart() const override;
    void show_windows_apart(const std::vector<DesktopWindow>& windows) override;
    void cover_other_monitors(std::optional<uint32_t> rgb) override;
    void present(const Screen& screen, const std::vector<Area>& areas) override;
    void poll(std::vector<InputEvent>& events) override;
    void wait_until(uint32_t deadline_ms) override;
    void show_cursor(bool shown) override;
    bool window_lost() const override;
    bool grab_input(bool grabbed) override;
    bool keyboard_held_elsewhere() const override;
    void close() override;
    const char* name() const override;

private:
    bool open_own_window(int& width, int& height, std::string& error);
    bool open_given_window(int& width, int& height, std::string& error);
    // SDL's X connection and window, where SDL runs on X11; X's own events then reach us
    // too (a destroyed window, the monitors, what the lock watches).
    void find_x11_window();
    // A protected show whose window another client has destroyed puts up a new one at once.
    void keep_window();
    // SDL hides a window before destroying it, and waits for the server to say it is
    // unmapped; of a window that no longer exists it cannot even tell whether it is mapped.
    // So it is told, ahead of the server, that it is.
    void destroy_dead_window();
    void replace_lost_window();
    void take(const SDL_Event& event, std::vector<InputEvent>& out);
    void take_x11(const XEvent& event, std::vector<InputEvent>& out);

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

}  // namespace glim::display
