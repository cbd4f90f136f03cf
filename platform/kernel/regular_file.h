// Opening a named host file only when it is a regular file. The open itself never waits: a
// FIFO or a device in a file's place would otherwise hold the caller until someone writes.
#pragma once

#include <sys/stat.h>

#include <string>

namespace glim::kernel {

// A descriptor (close-on-exec, blocking reads) or -1. A missing file leaves errno ENOENT;
// anything but a regular file is closed again and gives EINVAL. `info` receives its status.
int open_regular_file(const std::string& host, int flags, struct stat* info = nullptr,
                      mode_t permissions = 0644);

}  // namespace glim::kernel
