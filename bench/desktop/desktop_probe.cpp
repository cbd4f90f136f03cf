// desktop_probe: what one real-window run of glimview costs the user. Starts glimview on the
// X display of $DISPLAY, watches one screen pixel to tell when the background and when the
// picture reach the screen, then counts the CPU of glimview and of the X server over a fixed
// time and reads glimview's memory. Prints one line of figures; bench/desktop_cost.sh drives it.
//
//   desktop_probe GLIMVIEW PREFIX XSERVER_PID SECONDS BACKGROUND PICTURE [X Y]
//
// BACKGROUND and PICTURE are the colours (RRGGBB) expected at X,Y (default: the screen's
// centre); "-" skips waiting for that colour.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// User plus system time of a process, in clock ticks.
long long cpu_ticks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    size_t end_of_name = text.rfind(')');
    if (end_of_name == std::string::npos) return -1;
    std::istringstream fields(text.substr(end_of_name + 2));
    std::string field;
    long long utime = 0, stime = 0;
    // Fields after the name start at the state (field 3); utime and stime are 14 and 15.
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14) utime = std::atoll(field.c_str());
        if (number == 15) stime = std::atoll(field.c_str());
    }
    return utime + stime;
}

// A "Vm..." line of /proc/PID/status in megabytes.
double memory_mb(pid_t pid, const std::string& key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(key + ":", 0) == 0) return std::atoll(line.c_str() + key.size() + 1) / 1024.0;
    }
    return -1;
}

unsigned long pixel_at(Display* display, Window root, int x, int y) {
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return ~0ul;
    unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7 && argc != 9) {
        std::fprintf(stderr, "usage: %s GLIMVIEW PREFIX XSERVER_PID SECONDS BACKGROUND PICTURE [X Y]\n", argv[0]);
        return 2;
    }
    const char* glimview = argv[1];
    pid_t server = std::atoi(argv[3]);
    double seconds = std::atof(argv[4]);
    bool wait_for_background = std::string(argv[5]) != "-";
    unsigned long background = wait_for_background ? std::strtoul(argv[5], nullptr, 16) : 0;
    bool wait_for_picture = std::string(argv[6]) != "-";
    unsigned long picture = wait_for_picture ? std::strtoul(argv[6], nullptr, 16) : 0;

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "desktop_probe: cannot open the display\n");
        return 2;
    }
    Window root = DefaultRootWindow(display);
    int x = argc == 9 ? std::atoi(argv[7]) : DisplayWidth(display, 0) / 2;
    int y = argc == 9 ? std::atoi(argv[8]) : DisplayHeight(display, 0) / 2;

    Clock::time_point start = Clock::now();
    pid_t child = fork();
    if (child == 0) {
        setenv("GLIM_PREFIX", argv[2], 1);
        setenv("GLIM_DISPLAY", "sdl", 1);
        execl(glimview, glimview, static_cast<char*>(nullptr));
        _exit(127);
    }
    double background_ms = -1, picture_ms = -1;
    while ((wait_for_background || wait_for_picture) && ms_since(start) < 10000) {
        unsigned long pixel = pixel_at(display, root, x, y);
        if (background_ms < 0 && ((wait_for_background && pixel == background) || (wait_for_picture && pixel == picture)))
            background_ms = ms_since(start);
        if (wait_for_picture && pixel == picture) {
            picture_ms = ms_since(start);
            break;
        }
        if (!wait_for_picture && background_ms >= 0) break;
        if (waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "desktop_probe: glimview ended early\n");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    XCloseDisplay(display);

    // Let start-up work finish, then count a steady stretch.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    long long program_before = cpu_ticks(child), server_before = cpu_ticks(server);
    Clock::time_point counted = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    long long program_after = cpu_ticks(child), server_after = cpu_ticks(server);
    double elapsed_ticks = ms_since(counted) / 1000.0 * sysconf(_SC_CLK_TCK);
    double rss = memory_mb(child, "VmRSS"), peak = memory_mb(child, "VmHWM");
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);

    double program_cpu = 100.0 * (program_after - program_before) / elapsed_ticks;
    double server_cpu = 100.0 * (server_after - server_before) / elapsed_ticks;
    std::printf("cpu %5.1f %% (glimview %5.1f + X %5.1f)  rss %5.1f MB (peak %5.1f)",
                program_cpu + server_cpu, program_cpu, server_cpu, rss, peak);
    if (wait_for_background) std::printf("  background %6.1f ms", background_ms);
    if (wait_for_picture) std::printf("  picture %6.1f ms", picture_ms);
    std::printf("\n");
    return 0;
}
