// A benchmark on a platform of its own: a process starts the platform once, so each display
// a benchmark measures gets a child process, which the parent waits for.
#pragma once

#include <functional>
#include <string>

namespace glim::bench {

// Runs `body` in a child whose platform shows `display`; a child that cannot start it, or
// dies, is reported under `name`.
void RunOnOwnPlatform(const std::string& display, const std::string& name, const std::function<void()>& body);

}  // namespace glim::bench
