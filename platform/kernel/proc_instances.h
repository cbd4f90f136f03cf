// Procedure instances made by MakeProcInstance and not yet freed, so tests can see that
// every one is released exactly once.
#pragma once

#include <vector>

#include "api.h"

namespace glim::kernel {

std::vector<FARPROC> live_proc_instances();

}  // namespace glim::kernel
