// glimview run as a child process on one picture, for what a whole show costs: the peak of
// its resident memory.
#pragma once

#include <string>

namespace glim::bench {

// Shows `picture` (a DOS path under `prefix`, which becomes GLIM_PREFIX) in `mode` on
// `display`. A headless show is ended by its script at `seconds` of its own clock, which only
// moves while the show waits; a real window is sent SIGTERM after `seconds`. The peak in MB,
// or -1 when the run did not end as planned.
double ShowPeakMegabytes(const std::string& prefix, const std::string& picture, int mode, const std::string& display,
                int seconds);

// The glimview and glimdump binaries of this build.
std::string BuiltProgram(const std::string& relative);

}  // namespace glim::bench
