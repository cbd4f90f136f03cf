// Reads the whole screen again and again, for the lock's tests:
//   screen_sampler SECONDS RRGGBB...
// takes an image of the root window every few milliseconds for SECONDS and counts the
// pixels of any colour but those given (the show's). Prints "samples N foreign F", F the
// samples with at least one such pixel, and for the first of them where one lay.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: screen_sampler SECONDS RRGGBB...\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "screen_sampler: no display\n");
        return 2;
    }
    std::vector<unsigned long> shown;
    for (int i = 2; i < argc; ++i) shown.push_back(std::strtoul(argv[i], nullptr, 16));
    Window root = DefaultRootWindow(display);
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::atof(argv[1]));
    long samples = 0, foreign = 0;
    while (std::chrono::steady_clock::now() < end) {
        // The root's size as it is now: a screen may grow while it is read.
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, root, &attributes)) break;
        XImage* image = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
        if (!image) continue;
        ++samples;
        long count = 0;
        int first_x = -1, first_y = -1;
        unsigned long first = 0;
        for (int y = 0; y < attributes.height; ++y) {
            for (int x = 0; x < attributes.width; ++x) {
                unsigned long pixel = XGetPixel(image, x, y) & 0xFFFFFF;
                if (std::find(shown.begin(), shown.end(), pixel) != shown.end()) continue;
                if (count++ == 0) first_x = x, first_y = y, first = pixel;
            }
        }
        XDestroyImage(image);
        if (count > 0 && foreign++ == 0)
            std::printf("first foreign sample %ld: %ld pixels, %06lX at %d,%d\n", samples, count, first, first_x, first_y);
        usleep(3000);
    }
    std::printf("samples %ld foreign %ld\n", samples, foreign);
    std::fflush(stdout);  // before a leak checker, in sanitizer builds, may end the process
    XCloseDisplay(display);
    return 0;
}
