/*
 * Opens a path without waiting, checks the type on the open descriptor itself, and hands back a
 * blocking descriptor.
 */
#include "regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace glim::kernel {

int open_regular_file(const std::string& host, int flags, struct stat* info, mode_t permissions) {
    int descriptor = open(host.c_str(), flags | O_NONBLOCK | O_CLOEXEC, permissions);
    if (descriptor < 0) return -1;
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        // Set after close, which may change errno itself; a failed fstat ends as EINVAL too.
        errno = EINVAL;
        return -1;
    }
    int state = fcntl(descriptor, F_GETFL);
    if (state >= 0) fcntl(descriptor, F_SETFL, state & ~O_NONBLOCK);
    if (info) *info = status;
    return descriptor;
}

}  // namespace glim::kernel
