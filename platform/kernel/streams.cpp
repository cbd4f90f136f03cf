// Buffered reading of a file named by a DOS path, for readers that take a C stream (the
// JPEG library's file source among them).
#include <sys/stat.h>

#include <string>

#include "api.h"
#include "paths.h"

FILE* DosOpenForReading(LPCSTR path) {
    std::string host;
    struct stat info;
    if (!path || !glim::kernel::resolve_path(path, host, true) || stat(host.c_str(), &info) != 0 ||
        !S_ISREG(info.st_mode))
        return nullptr;
    return std::fopen(host.c_str(), "rbe");
}
