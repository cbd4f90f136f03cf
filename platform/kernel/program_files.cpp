/*
 * Judges by the last four characters of a name whether it is a program, and gives an open file run
 * permission to match its read permission.
 */
#include "program_files.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "paths.h"

namespace glim::kernel {

bool names_program(const char* dos_path) {
    static const char* const kProgramExtensions[] = {".EXE", ".COM", ".SCR"};
    const size_t length = std::strlen(dos_path);
    if (length < 4) return false;
    const std::string extension(dos_path + length - 4);
    for (const char* program : kProgramExtensions) {
        if (same_name(extension, program)) return true;
    }
    return false;
}

void let_program_run(int descriptor) {
    struct stat info;
    if (fstat(descriptor, &info) != 0) return;
    const mode_t readable = info.st_mode & (S_IRUSR | S_IRGRP | S_IROTH);
    // Each read bit sits two places above its run bit, so mode 0640 becomes 0750.
    fchmod(descriptor, (info.st_mode & 07777) | (readable >> 2));
}

}  // namespace glim::kernel
