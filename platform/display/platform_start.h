// Starting and ending the platform: the backend chosen by GLIM_DISPLAY, the screen
// configured to match, the clock (virtual when headless), the script of GLIM_SCRIPT, and
// SIGTERM/SIGINT turned into a prompt, orderly exit (set up before the display opens). Used
// by main() and by tools.
#pragma once

#include <optional>
#include <string>

namespace glim::display {

struct PlatformOptions {
    std::string display;  // as GLIM_DISPLAY; empty: the first backend that can run here
    std::string script;   // a script file (headless only); empty: none
    // GLIM_CLOCK_START: the time of day, in seconds after midnight, at which the virtual
    // clock starts (headless only), so that runs can seed the random generator differently.
    std::string clock_start;
    // An X window to draw into for its owner (0: the root window), as an xscreensaver hack.
    std::optional<unsigned long> given_window;
};

// Options from GLIM_DISPLAY, GLIM_SCRIPT and GLIM_CLOCK_START.
PlatformOptions options_from_environment();

// False with a clear reason in `error` (bad GLIM_DISPLAY, malformed script, no display
// reachable and none asked for).
bool start_platform(const PlatformOptions& options, std::string& error);

// Ends the run: flushes output, closes the backend and exits with `status` (a script's end
// and termination signals end this way too).
[[noreturn]] void exit_platform(int status);

// Prints the live handles to stderr; returns how many there were.
int report_leaks();

// Ends the run (128 + the signal) once SIGTERM or SIGINT has arrived, or with 0 once the
// window the show draws into was taken away.
void check_termination();

// True once SIGTERM or SIGINT has arrived (safe to ask from a signal or error handler).
bool termination_requested();

}  // namespace glim::display
