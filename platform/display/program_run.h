// A program's whole run on the platform, as main() does it: start the platform, register
// the module's resources, build the command line, tell whether another copy of the module
// runs for the same prefix, call WinMain, report leaks when asked, and end with its result.
#pragma once

#include "api.h"

namespace glim::display {

using WinMainFunction = int (*)(HINSTANCE, HINSTANCE, LPSTR, int);

[[noreturn]] void run_program(int argc, char** argv, const ModuleResources& resources,
                              WinMainFunction entry);

// True when another process holds the lock of `module_name` under the prefix; otherwise
// takes it for the rest of this process.
bool another_copy_running(const char* module_name);

}  // namespace glim::display
