// A real X server for tests of the SDL backend: Xvfb on a display number it picks itself
// (-displayfd), stopped when the object goes.
#pragma once

#include <string>
#include <sys/types.h>

#include "headless.h"

namespace glim::testing {

// The program's path when it is on PATH, else empty.
std::string find_on_path(const std::string& name);

class Xvfb {
public:
    // `screen` as Xvfb takes it, for example "640x480x24".
    Xvfb(const std::string& binary, const std::string& screen);
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    // ":N" once the server accepts clients; empty when it did not start.
    const std::string& display() const { return display_; }
    // Kills the server at once, as a crash would; the object is then stopped.
    void kill_now();

private:
    pid_t pid_ = -1;
    std::string display_;
};

// A window manager (openbox) on a server, stopped when the object goes.
class WindowManager {
public:
    explicit WindowManager(const Xvfb& server);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    // True once it manages the screen (it has said so on the root window).
    bool running() const { return running_; }

private:
    pid_t pid_ = -1;
    bool running_ = false;
};

// Shell functions for looking at a desktop from outside, for scripts that drive programs on
// one: `geometry ID` (place and size on the X screen, "X,Y WxH"), `managed` (the windows the
// window manager manages), `transient_for ID`, `title_bar ID` (the height of the window
// manager's), `popups PID` (mapped unmanaged windows of that process), `await CONDITION`
// (for up to 30 s), `again ACTION CONDITION`, `focus ID` and `activate ID` (xdotool's
// --sync, for up to 10 s) and `finish PID NAME` (prints "NAME exit N" once it has ended, within
// 15 s). Whatever does not come in its time ends the script with "timed out: ..." and takes
// the script's programs with it.
std::string desktop_shell_functions();

// What run_program needs to run a bash script that drives programs on `server`: the
// script, the prefix, SDL kept off Wayland and, in sanitizer builds, on software rendering.
RunOptions bash_script_on(const Xvfb& server, const std::string& prefix,
                          const std::string& script);

// Bash functions for such scripts, to put before them:
//   within SECONDS COMMAND...  runs COMMAND every 0.1 s until it succeeds; false after SECONDS
//   running PID                true while PID runs (one that has ended, waited for or not, is not)
//   start_window_manager       starts openbox and waits until it manages the screen
std::string desktop_script_functions();

}  // namespace glim::testing
