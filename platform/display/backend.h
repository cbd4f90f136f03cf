// The one contract of a display backend: it shows the virtual screen and reports input.
// The window manager draws into the screen itself; a backend never looks at windows.
// Backends are picked by name from a table (see make_backend), never by #ifdef.
//
// Adding a backend: a folder of its own beside x11/, wayland/ and headless/, including only
// what lies here in display/ (and core/, api.h), never another backend's files; one class
// deriving from Backend with a factory and a "can it run here" check in its folder's main
// header; one entry in the table of backend.cpp, the only file that names them all. Tests:
// copy tests/display/headless_backend_test.cpp for the contract's promises and, for a
// desktop, a real-window suite like tests/desktop (X11) or tests/wayland.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "damage.h"
#include "desktop_window.h"
#include "display_setting.h"
#include "input_event.h"

namespace glim::display {

class Screen;

class Backend {
public:
    virtual ~Backend() = default;
    // Opens the display for a screen of this size and depth; false with a reason in `error`.
    // A width or height of 0 asks for the whole display, and is replaced by its size.
    virtual bool open(int& width, int& height, int depth, std::string& error) = 0;
    // Shows what changed of the screen: the areas written since the last present (never
    // empty). Called at frame boundaries, and only when something changed.
    virtual void present(const Screen& screen, const std::vector<Area>& areas) = 0;
    // Appends the input that has arrived (or, scripted, that has come due) since last asked.
    virtual void poll(std::vector<InputEvent>& events) = 0;
    // Lets time pass until `deadline_ms` on the platform clock, returning early when input
    // (or a scripted event) arrives.
    virtual void wait_until(uint32_t deadline_ms) = 0;
    // The bounding box of the program's visible top-level windows, before each present
    // (empty when none is visible). A backend with a window of its own on a desktop may show
    // just that part (see desktop_view.h); by default nothing changes.
    virtual void follow_windows(const Area& covered) {}
    // True when the backend can give each top-level window a desktop window of its own
    // (show_windows_apart), so that the platform leaves captions to the desktop.
    virtual bool shows_windows_apart() const { return false; }
    // In place of follow_windows while no visible window covers the screen: the visible
    // top-level windows, top first, each to be shown in a desktop window of its own.
    virtual void show_windows_apart(const std::vector<DesktopWindow>& windows) {}
    // Before each present: while a window of the program fills the screen (the show), the
    // background colour it is erased with (0x00RRGGBB), for the display's other monitors to
    // show; nullopt otherwise, when they are left as they are. By default nothing changes.
    virtual void cover_other_monitors(std::optional<uint32_t> rgb) {}
    // Where the real pointer stands over the display, when the backend can tell.
    virtual bool pointer_position(int& x, int& y) { return false; }
    // Shows or hides the real cursor over the display.
    virtual void show_cursor(bool shown) = 0;
    // Takes the keyboard and the pointer for this program alone, or lets them go; false when
    // the display has no such thing.
    virtual bool grab_input(bool grabbed) { return false; }
    // True while the program has asked for the input but another program holds the
    // keyboard, so that what is typed goes there; wait_until returns when this changes.
    virtual bool keyboard_held_elsewhere() const { return false; }
    // True once the window the show draws into was taken away by another program, and the
    // run is to end.
    virtual bool window_lost() const { return false; }
    virtual void close() = 0;
    virtual const char* name() const = 0;
};

// An entry of the table of backends: what starting the platform needs to know of one
// before it is made.
struct BackendKind {
    const char* name;
    // True when it can run here (a display answers); nullptr for one that runs only when
    // asked for by name.
    bool (*can_run_here)();
    bool desktop;        // a bare name asks for the whole display, not a default size
    bool given_windows;  // draws into a window another program gives (an xscreensaver hack's)
    bool virtual_time;   // runs on the virtual clock, its input from a script
    // The backend, not yet open; nullptr with a reason in `error`.
    std::unique_ptr<Backend> (*make)(const DisplaySetting& setting, std::string& error);
};

// The kind of this name; nullptr for an unknown name.
const BackendKind* find_backend(const std::string& name);
// The first of the table that can run here or, for a window given to draw into, the one
// that draws into such windows; nullptr when none can.
const BackendKind* reachable_backend(bool given_window);
// The names of the table, for messages ("sdl, wayland, headless").
std::string backend_names();
// The backend the setting names; nullptr with a reason in `error`.
std::unique_ptr<Backend> make_backend(const DisplaySetting& setting, std::string& error);

// The backend in use. Until one is installed a headless one stands in, so that tests of
// single layers run without starting the platform.
Backend& backend();
void install_backend(std::unique_ptr<Backend> backend);

}  // namespace glim::display
