// A configured show for tests on a real X server, and reading what an X window shows.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "tests/engine/picture_files.h"

namespace desktop_test {

constexpr uint32_t kBackground = 0x1E3C5A;  // bCol [30,60,90]

inline uint32_t Cells(int x, int y) { return engine_test::Blocks(x, y, 16); }

// A prefix whose CONTROL.INI shows a 200 x 100 picture of cells in `mode` at speed 5.
inline void WriteShow(const std::string& prefix, int mode) {
    engine_test::WriteBmp24(prefix + "/drive_c/PICS/ROSE.BMP", 200, 100, Cells);
    std::filesystem::create_directories(prefix + "/drive_c/WINDOWS");
    std::ofstream(prefix + "/drive_c/WINDOWS/CONTROL.INI")
        << "[Glimmerframes]\r\nbCol=[30,60,90]\r\nVals=[" << mode << ",5,1,0]\r\nBmp=C:\\PICS\\ROSE.BMP\r\n";
}

inline uint32_t PixelOf(Display* display, Window window, int x, int y) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xFFFFFFFF;
    uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return pixel;
}

// Polls until `done` holds or `seconds` pass; true when it held.
inline bool WaitFor(const std::function<bool()>& done, int seconds = 15) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace desktop_test
