// The process entry of both programs: everything happens in the platform's run, except the
// Linux habits `--help` and `--version`, answered before any display is looked for.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "api.h"
#include "display/program_run.h"

namespace {

// Ends the process when an argument asks for the usage or the version of a module that has one.
void answer_help_and_version(int argc, char** argv, const ModuleResources& resources) {
    if (!resources.usage) return;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(resources.usage, stdout);
            std::exit(0);
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", program_invocation_short_name, GLIM_VERSION);
            std::exit(0);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    answer_help_and_version(argc, argv, kModuleResources);
    glim::display::run_program(argc, argv, kModuleResources, WinMain);
}
