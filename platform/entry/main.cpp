// The process entry of both programs: everything happens in the platform's run.
#include "api.h"
#include "display/program_run.h"

int main(int argc, char** argv) {
    glim::display::run_program(argc, argv, kModuleResources, WinMain);
}
