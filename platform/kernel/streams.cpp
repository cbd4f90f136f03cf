// Buffered reading of a file named by a DOS path, for readers that take a C stream (the
// JPEG library's file source among them).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include <string>

#include "api.h"
#include "paths.h"
#include "regular_file.h"

FILE* DosOpenForReading(LPCSTR path) {
    std::string host;
    if (!path || !glim::kernel::resolve_path(path, host, true)) return nullptr;
    int descriptor = glim::kernel::open_regular_file(host, O_RDONLY);
    if (descriptor < 0) return nullptr;
    FILE* stream = fdopen(descriptor, "rb");
    if (!stream) close(descriptor);
    return stream;
}
