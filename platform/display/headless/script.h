// Automation scripts (GLIM_SCRIPT): one "<ms> <verb> <args>" a line, at virtual times.
//   key NAME | down NAME | up NAME        NAME like A, Return, F1, with Alt+/Shift+/Ctrl+
//   text STRING                           typed character by character
//   move X Y | click X Y [left|right|middle] | dclick X Y | press X Y | release X Y
//   syscommand N                          decimal or 0x hex, to the active top-level window
//   capture FILE.png                      the visible screen as RGB
//   end                                   the run stops with exit status 124
// '#' starts a comment; blank lines are allowed. In a run whose script has no "end" (or
// that has no script), the virtual clock keeps pace with real time from a while after the
// last line on: nothing more can come, and a program that never ends would burn a core.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/input_event.h"

namespace glim::display {

struct ScriptStep {
    // RealTime: from here on the clock keeps pace with real time (see pace_unended_script).
    enum class Kind : uint8_t { Input, Capture, RealTime };
    uint32_t time = 0;
    Kind kind = Kind::Input;
    InputEvent event{InputEvent::Type::End};
    std::string path;  // capture
};

struct Script {
    std::vector<ScriptStep> steps;  // by time; steps of one line stay in order
};

// False with "line N: reason" in `error` for the first malformed line.
bool parse_script(const std::string& text, Script& script, std::string& error);
bool load_script(const std::string& path, Script& script, std::string& error);

// How long, in virtual time, a run goes on at full speed after the last line of a script
// without "end": long enough for a program to end by itself.
constexpr uint32_t kUnendedScriptGraceMs = 60'000;
// Adds to a script without "end" the step after which the clock keeps pace with real time,
// kUnendedScriptGraceMs after its last step.
void pace_unended_script(Script& script);

}  // namespace glim::display
