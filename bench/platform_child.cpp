/*
 * Forks a child that starts its own platform and runs the body there, while the parent waits and
 * reports a failed fork or a fatal signal.
 */
#include "platform_child.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "display/platform_start.h"

namespace glim::bench {

void RunOnOwnPlatform(const std::string& display, const std::string& name, const std::function<void()>& body) {
    // Text still buffered at the fork would be printed by both processes.
    std::fflush(stdout);
    pid_t child = fork();
    if (child != 0) {
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child)
            std::printf("%s: no child for %s\n", name.c_str(), display.c_str());
        else if (WIFSIGNALED(status))
            std::printf("%s: the run on %s died of signal %d\n", name.c_str(), display.c_str(), WTERMSIG(status));
        return;
    }
    std::string error;
    glim::display::PlatformOptions options;
    options.display = display;
    if (!glim::display::start_platform(options, error)) {
        std::printf("%s: %s\n", name.c_str(), error.c_str());
        _exit(1);
    }
    body();
    // _exit does not flush stdio, so the body's output is flushed here.
    std::fflush(stdout);
    _exit(0);
}

}  // namespace glim::bench
