// What keeps the prefix from being made, read or written is said on stderr, naming the host
// path and the system's reason: the programs only see a call fail, and settings that
// silently go nowhere leave the user guessing.
#pragma once

#include <string>

namespace glim::kernel {

// "<program>: cannot <action> <host_path>: <reason>", once per action and path in a run.
void report_host_failure(const std::string& action, const std::string& host_path, int error_number);

}  // namespace glim::kernel
