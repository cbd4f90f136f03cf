#include "shell/shell_state.h"

// Only the first two characters count: "/Cxyz" is setup, "C" alone is not.
int16_t IsSetupCommandLine(const char* commandLine) {
    if (commandLine == nullptr || (commandLine[0] != '/' && commandLine[0] != '-')) return 0;
    return commandLine[1] == 'c' || commandLine[1] == 'C';
}
