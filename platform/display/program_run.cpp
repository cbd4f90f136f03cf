#include "program_run.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "hack_arguments.h"
#include "kernel/paths.h"
#include "kernel/working_directory.h"
#include "platform_start.h"
#include "program_icon.h"

namespace glim::display {

namespace {

bool leak_report_wanted() {
    const char* setting = std::getenv("GLIM_LEAK_REPORT");
    if (setting) return setting[0] == '1';
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

}  // namespace

bool another_copy_running(const char* module_name) {
    std::string dir = kernel::lock_directory();
    kernel::make_private_directories(dir);
    std::string path = dir + "/" + (module_name && *module_name ? module_name : "module") + ".lock";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;  // no lock to be had: run as the only copy
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        bool held = errno == EWOULDBLOCK;
        close(fd);
        return held;
    }
    return false;  // the descriptor stays open, holding the lock until we exit
}

void run_program(int argc, char** argv, const ModuleResources& resources, WinMainFunction entry) {
    const char* name = argc > 0 ? argv[0] : "glimmerframes";
    std::string error;
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    PlatformOptions options = options_from_environment();
    if (!take_window_arguments(arguments, std::getenv("XSCREENSAVER_WINDOW"), options.given_window, error)) {
        std::fprintf(stderr, "%s: %s\n", name, error.c_str());
        std::exit(2);
    }
    // Under xscreensaver each screen has its own window and its own copy of the show.
    bool second = !options.given_window && another_copy_running(resources.moduleName);
    // A second copy only ends: it is found before any display opens, so that no window of its
    // flashes up, and runs on a screen in memory.
    if (second) {
        options.display = "headless:640x480x24";
        options.script.clear();
    }
    // Before the display opens: its first window already shows it.
    remember_program_icon(resources.desktopIcon);
    if (!start_platform(options, error)) {
        std::fprintf(stderr, "%s: %s\n", name, error.c_str());
        std::exit(2);
    }
    kernel::adopt_host_working_directory();
    HINSTANCE instance = RegisterModuleResources(&resources);
    std::string command_line;
    for (const std::string& argument : arguments) {
        if (!command_line.empty()) command_line += ' ';
        command_line += argument;
    }
    HINSTANCE previous = second ? instance : 0;
    int result = entry(instance, previous, command_line.data(), SW_SHOWNORMAL);
    std::fflush(stdout);
    if (leak_report_wanted()) report_leaks();
    exit_platform(result & 0xFFFF);
}

}  // namespace glim::display
