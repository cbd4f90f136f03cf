// The desktop of the lock's tests: a configured show under Xvfb with openbox, the probes,
// and shell functions over them for the tests' own scripts.
#pragma once

#include <filesystem>
#include <string>

#include "desktop_show.h"
#include "password/password_storage.h"
#include "tests/engine/picture_files.h"
#include "tests/support/headless.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/x_server.h"

namespace lock_test {

using glim::testing::build_path;

constexpr const char* kBackground = "1E3C5A";
constexpr const char* kPicture = "C86414";  // the show's picture, one colour throughout
constexpr const char* kIntruderRed = "FF0000";

struct Desktop {
    std::string skip;    // why the test cannot run here
    std::string script;  // bash functions and paths for the test's own script
};

// A prefix with a configured show (`protection`: the password "Open Sesame"), and the script
// prelude: the helpers of x_server.h, the probes, and shell functions over them.
inline Desktop PrepareDesktop(const std::string& prefix, bool protection) {
    Desktop desktop;
    for (const char* tool : {"Xvfb", "xdotool", "openbox", "xprop", "xrandr", "xwininfo"}) {
        if (glim::testing::find_on_path(tool).empty()) desktop.skip = std::string(tool) + " is not installed";
    }
    for (const char* probe : {"x_input_probe", "x_intruder", "cursor_probe", "screen_sampler"}) {
        if (!std::filesystem::exists(build_path(probe))) desktop.skip = std::string(probe) + " was not built";
    }
    desktop_test::WriteShow(prefix, 3);
    engine_test::WriteBmp24(prefix + "/drive_c/PICS/ROSE.BMP", 200, 100, [](int, int) { return 0xC86414u; });
    WritePrivateProfileString("Glimmerframes", "Vals", protection ? "[3,5,1,1]" : "[3,5,1,0]", "CONTROL.INI");
    if (protection) WriteStoredPassword("Open Sesame");
    desktop.script = glim::testing::desktop_script_functions() +
                     "probe='" + build_path("x_input_probe") + "'\n"
                     "intruder='" + build_path("x_intruder") + "'\n"
                     "cursor='" + build_path("cursor_probe") + "'\n"
                     "sampler='" + build_path("screen_sampler") + "'\n"
                     "start_saver() { GLIM_PREFIX='" + prefix + "' GLIM_DISPLAY=sdl '" + build_path("glimview") +
                     "' 2>saver.err & saver=$!; }\n"
                     "held() { [ \"$($probe grab)\" = 'keyboard 1 pointer 1' ]; }\n"
                     "shows() { [ \"$($probe pixel $1 $2)\" = $3 ]; }\n"
                     "ended() { ! running $saver; }\n"
                     "cursor_shown() { [ \"$($cursor)\" != 0 ]; }\n"
                     "saver_window() { $probe window glimview | head -1; }\n"
                     "viewable() { xwininfo -id $1 2>/dev/null | grep -q IsViewable; }\n"
                     // The password prompt shows the pointer: raise it, then type. The pointer
                     // leaves the other windows first, which it enters once the show has ended.
                     "unlock() { xdotool click 1; within 10 cursor_shown || echo 'no prompt'; "
                     "xdotool mousemove 320 240; "
                     "xdotool type --delay 30 'OPEN SESAME'; xdotool key Return; "
                     "within 15 ended || { echo 'still running'; kill $saver; }; wait $saver; echo \"saver exit $?\"; }\n";
    return desktop;
}

inline glim::testing::RunResult RunOnDesktop(const glim::testing::Xvfb& server, const std::string& prefix,
                                             const Desktop& desktop, const std::string& steps) {
    glim::testing::RunOptions options = glim::testing::bash_script_on(server, prefix, desktop.script + steps);
    options.timeout_seconds = 120;
    return glim::testing::run_program("/bin/bash", options);
}

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace lock_test
