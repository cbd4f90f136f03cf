// Automation scripts (GLIM_SCRIPT): one "<ms> <verb> <args>" a line, at virtual times.
//   key NAME | down NAME | up NAME        NAME like A, Return, F1, with Alt+/Shift+/Ctrl+
//   text STRING                           typed character by character
//   move X Y | click X Y [left|right|middle] | dclick X Y | press X Y | release X Y
//   syscommand N                          decimal or 0x hex, to the active top-level window
//   capture FILE.png                      the visible screen as RGB
//   end                                   the run stops with exit status 124
// '#' starts a comment; blank lines are allowed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "input_event.h"

namespace glim::display {

struct ScriptStep {
    enum class Kind : uint8_t { Input, Capture };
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

}  // namespace glim::display
