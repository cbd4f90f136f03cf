#include "platform_start.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "backend.h"
#include "core/clock.h"
#include "core/handles.h"
#include "display_setting.h"
#include "screen.h"
#include "user/input.h"
#include "user/pacing.h"

namespace glim::display {

namespace {

volatile std::sig_atomic_t termination_signal = 0;

constexpr unsigned kGraceSeconds = 3;

// The run ends at the next look at the queue; a program that stops looking is ended by the
// alarm's default action after a grace period, and a second signal ends it at once.
void on_signal(int signal) {
    if (termination_signal) _exit(128 + signal);
    termination_signal = signal;
    alarm(kGraceSeconds);
}

void install_signal_handlers() {
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// Midnight (UTC) of the day on which the virtual clock runs, and the time of day it starts
// at unless told otherwise.
constexpr int64_t kVirtualDay = 1'699'920'000;
constexpr int64_t kUsualStartSeconds = 80'000;

bool parse_clock_start(const std::string& text, int64_t& seconds) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    seconds = std::stoll(text);
    return seconds < 86400;
}

}  // namespace

PlatformOptions options_from_environment() {
    PlatformOptions options;
    if (const char* display = std::getenv("GLIM_DISPLAY")) options.display = display;
    if (const char* script = std::getenv("GLIM_SCRIPT")) options.script = script;
    if (const char* start = std::getenv("GLIM_CLOCK_START")) options.clock_start = start;
    return options;
}

bool start_platform(const PlatformOptions& options, std::string& error) {
    // A signal while the display opens ends the run as promptly as one later.
    install_signal_handlers();
    DisplaySetting setting;
    std::string text = options.display;
    if (text.empty()) {
        const BackendKind* reachable = reachable_backend(options.given_window.has_value());
        if (!reachable) {
            // A run that no one can see or end would only burn a core.
            error = "no display: neither an X server ($DISPLAY) nor a Wayland compositor ($WAYLAND_DISPLAY) "
                    "answers; GLIM_DISPLAY=headless:WxHxD runs without one";
            return false;
        }
        text = reachable->name;
    }
    if (!parse_display_setting(text, setting, error)) return false;
    const BackendKind& kind = *find_backend(setting.backend);
    if (options.given_window) {
        if (!kind.given_windows) {
            error = "drawing into a given window needs the sdl display";
            return false;
        }
        setting.given_window = options.given_window;
    }
    if (!options.script.empty() && !kind.virtual_time) {
        error = "GLIM_SCRIPT needs the headless display";
        return false;
    }
    setting.script = options.script;

    std::unique_ptr<Backend> backend = make_backend(setting, error);
    if (!backend) return false;
    int64_t day_seconds = kUsualStartSeconds;
    if (!options.clock_start.empty()) {
        if (!kind.virtual_time) {
            error = "GLIM_CLOCK_START needs the headless display";
            return false;
        }
        if (!parse_clock_start(options.clock_start, day_seconds)) {
            error = "GLIM_CLOCK_START must be a time of day in seconds, 0 to 86399";
            return false;
        }
    }
    if (kind.virtual_time) core::use_virtual_clock(0, kVirtualDay + day_seconds);
    else core::use_real_clock();
    int width = setting.width, height = setting.height;
    if (!backend->open(width, height, setting.depth, error)) return false;
    if (!screen().configure(width, height, setting.depth)) {
        error = "cannot make a " + std::to_string(width) + "x" + std::to_string(height) + "x" +
                std::to_string(setting.depth) + " screen";
        backend->close();
        return false;
    }
    install_backend(std::move(backend));
    // GetCursorPos tells where the pointer is from the start, as the show's reference.
    if (int x = 0, y = 0; display::backend().pointer_position(x, y)) user::place_cursor(x, y);
    user::reset_pacing();
    return true;
}

int report_leaks() {
    auto live = core::handles().live();
    for (const core::LiveObject& object : live) {
        std::fprintf(stderr, "leak: %s 0x%04x %s\n", core::kind_name(object.kind), object.handle,
                     object.label.c_str());
    }
    return static_cast<int>(live.size());
}

void exit_platform(int status) {
    if (termination_signal) alarm(0);
    std::fflush(stdout);
    install_backend(nullptr);
    std::fflush(stderr);
    std::exit(status);
}

void check_termination() {
    if (termination_signal) exit_platform(128 + termination_signal);
    // The window we were given is gone: its owner has no more use for the show.
    if (backend().window_lost()) exit_platform(0);
}

bool termination_requested() { return termination_signal != 0; }

}  // namespace glim::display
