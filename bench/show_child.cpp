#include "show_child.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace glim::bench {

std::string BuiltProgram(const std::string& relative) {
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / relative;
}

double ShowPeakMegabytes(const std::string& prefix, const std::string& picture, int mode, const std::string& display,
                int seconds) {
    std::filesystem::create_directories(prefix + "/drive_c/WINDOWS");
    std::ofstream(prefix + "/drive_c/WINDOWS/CONTROL.INI")
        << "[Glimmerframes]\r\nbCol=[0,0,0]\r\nVals=[" << mode << ",3,2,0]\r\nBmp=" << picture << "\r\n";
    std::ofstream(prefix + "/script") << seconds * 1000 << " end\n";
    const bool headless = display.rfind("headless", 0) == 0;
    std::string glimview = BuiltProgram("glimview");
    pid_t child = fork();
    if (child == 0) {
        setenv("GLIM_PREFIX", prefix.c_str(), 1);
        setenv("GLIM_DISPLAY", display.c_str(), 1);
        if (headless) setenv("GLIM_SCRIPT", (prefix + "/script").c_str(), 1);
        execl(glimview.c_str(), glimview.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (!headless) {
        sleep(unsigned(seconds));
        kill(child, SIGTERM);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    // The script's end stops a headless show with 124; SIGTERM ends a real one with 143.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != (headless ? 124 : 143)) {
        std::fprintf(stderr, "glimview on %s showing %s ended with status %d\n", display.c_str(), picture.c_str(),
                     status);
        return -1;
    }
    return usage.ru_maxrss / 1024.0;
}

}  // namespace glim::bench
