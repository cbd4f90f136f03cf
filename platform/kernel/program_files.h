// DOS tells a program by its name's extension; the host by a permission bit. A file created
// under a program's name is given permission to run wherever it may be read, so a program
// that a DOS program copies (an installer copying a screen saver) still runs on the host.
#pragma once

namespace glim::kernel {

// True for names ending in .EXE, .COM or .SCR, in either case.
bool names_program(const char* dos_path);
// Adds the run permission beside each read permission of the open file.
void let_program_run(int descriptor);

}  // namespace glim::kernel
