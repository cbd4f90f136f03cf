// The show's pace and cost on a 1920 x 1080 screen: the saver's idle loop running each mode
// against the real clock, at most one step per 60 Hz frame and none while a timed mode waits
// for its next picture, with the CPU time the process spends per second of show.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "api.h"
#include "core/clock.h"
#include "display/platform_start.h"
#include "engine/presentation.h"
#include "engine/show_state.h"
#include "engine/show_step.h"
#include "gdi/row_bands.h"
#include "gdi/screen_blits.h"
#include "kernel/paths.h"
#include "messages/error_state.h"
#include "pictures/file_list.h"
#include "pictures/picture.h"
#include "registry.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "user/pacing.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr double kSeconds = 3.0;

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A full-screen 24-bit picture with many colours, written through the platform's files.
void write_picture(const char* path) {
    const uint32_t stride = kWidth * 3;
    const uint32_t size = 54 + stride * kHeight;
    std::vector<uint8_t> file(size, 0);
    auto put = [&](size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file[at + i] = uint8_t(value >> (8 * i));
    };
    put(0, 0x4D42, 2);
    put(2, size, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, kWidth, 4);
    put(22, kHeight, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = &file[54 + size_t(y) * stride + x * 3];
            p[0] = uint8_t(x * 255 / kWidth);
            p[1] = uint8_t(y * 255 / kHeight);
            p[2] = uint8_t((x ^ y) & 0xFF);
        }
    HFILE out = _lcreat(path, 0);
    for (uint32_t done = 0; done < size;) {
        UINT chunk = std::min<uint32_t>(32768, size - done);
        _lwrite(out, file.data() + done, chunk);
        done += chunk;
    }
    _lclose(out);
}

// Which part of a show the figures cover: from its start on, a timed mode waiting for its
// next picture, or one reveal of "Implosion".
enum class Measured { kRunning, kWaiting, kRevealing };

// Runs the saver's idle loop for `kSeconds` of real time in `mode` with `value` (speed or
// interval), with large one-off jobs shared among `threads` drawing threads.
void measure(int mode, int value, Measured measured, unsigned threads, const std::string& figure,
             const char* goal) {
    std::string error;
    glim::display::PlatformOptions options;
    options.display = "headless:1920x1080x24";
    if (!glim::display::start_platform(options, error)) {
        std::fprintf(stderr, "show bench: %s\n", error.c_str());
        return;
    }
    glim::core::use_real_clock();
    glim::user::reset_pacing();
    const unsigned former_threads = glim::gdi::drawing_threads();
    glim::gdi::drawing_threads() = threads;
    std::string prefix = "/tmp/glim-show-bench-" + std::to_string(getpid());
    glim::kernel::set_prefix(prefix);

    write_picture("C:\\BENCH.BMP");
    char vals[32];
    std::snprintf(vals, sizeof vals, "[%d,%d,1,0]", mode, value);
    WritePrivateProfileString(kSettingsSection, "Vals", vals, kSettingsFile);
    WritePrivateProfileString(kSettingsSection, "Bmp", "C:\\BENCH.BMP", kSettingsFile);

    gShell = ShellState{};
    gShell.instance = RegisterModuleResources(&kModuleResources);
    gShell.screenWidth = kWidth;
    gShell.screenHeight = kHeight;
    ReadBackgroundColour();
    gShell.backgroundBrush = CreateSolidBrush(BackgroundColour());
    gPresentation = PresentationState{};
    gFileList = PictureFileList{};
    ResetShowState();
    ErrorState = kErrorNone;
    WNDCLASS windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MAINWNDPROC;
    windowClass.hInstance = gShell.instance;
    windowClass.hbrBackground = gShell.backgroundBrush;
    windowClass.lpszClassName = "Glimmerframes";
    RegisterClass(&windowClass);
    HWND window = CreateWindow("Glimmerframes", "Glimmerframes", WS_POPUP, 0, 0, kWidth, kHeight,
                               0, 0, gShell.instance, nullptr);
    gShell.window = window;
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);

    // The saver's idle loop, sleeping while a timed mode waits; the first steps (load and
    // scaling) are left out of the figures.
    long steps = 0;
    double cpu_start = 0;
    uint64_t skipped_start = 0;
    auto start = std::chrono::steady_clock::now();
    bool measuring = false;
    for (;;) {
        MSG msg;
        if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            continue;
        }
        if (ShowWaitsForTimer()) {
            WaitMessage();
        } else {
            ShowStep(window);
            if (measuring) ++steps;
        }
        bool ready = measured == Measured::kWaiting     ? ShowWaitsForTimer() != 0
                     : measured == Measured::kRevealing ? gShow.implosionPhase == 1
                                                        : gShow.started != 0;
        if (!measuring && ready) {
            measuring = true;
            start = std::chrono::steady_clock::now();
            cpu_start = cpu_seconds();
            skipped_start = glim::gdi::skipped_screen_copies();
            continue;
        }
        if (!measuring) continue;
        double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        bool revealed = measured == Measured::kRevealing && gShow.implosionPhase == 0;
        if (elapsed >= kSeconds || revealed) {
            double cpu = cpu_seconds() - cpu_start;
            // Copies that repeat the last one onto an unchanged screen are left out.
            uint64_t skipped = glim::gdi::skipped_screen_copies() - skipped_start;
            std::printf("%-44s %9.1f steps/s   CPU %5.2f %% of one core   %8.3f ms a step   %5.1f %% of steps "
                        "copy nothing new   goal %s\n",
                        figure.c_str(), steps / elapsed, 100.0 * cpu / elapsed,
                        steps ? 1000.0 * cpu / steps : 0.0,
                        steps ? 100.0 * double(skipped) / double(steps) : 0.0, goal);
            std::fflush(stdout);
            break;
        }
    }
    if (ErrorState != kErrorNone) std::fprintf(stderr, "show bench: error state %u\n", ErrorState);

    DestroyWindow(window);  // the saver's clean-up, then its quit message
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE) && msg.message != WM_QUIT) DispatchMessage(&msg);
    UnregisterClass("Glimmerframes", gShell.instance);
    glim::gdi::drawing_threads() = former_threads;
    std::error_code ignored;
    std::filesystem::remove(prefix + "/dosdevices/z:", ignored);  // the host root: not into it
    std::filesystem::remove_all(prefix, ignored);
}

// Each mode with the drawing layer's worker pool for picture preparation (copies onto the
// screen run on one thread either way), and with everything on one thread. The CPU time
// counts every thread of the process.
void measure_both(int mode, int value, Measured measured, const char* figure, const char* goal) {
    const unsigned shared = glim::gdi::drawing_threads();
    measure(mode, value, measured, shared,
            std::string(figure) + ", pool of " + std::to_string(shared), goal);
    measure(mode, value, measured, 1, std::string(figure) + ", 1 thread", goal);
}

glim::bench::Registrar simple_viewer("show.mode3_simple_viewer_1920x1080x24", [] {
    measure_both(3, 5, Measured::kRunning, "show mode 3, 1920x1080 picture", "60 steps/s, under 10 % CPU");
});
glim::bench::Registrar traverse("show.mode1_traverse_speed5_1920x1080x24", [] {
    measure_both(1, 5, Measured::kRunning, "show mode 1 speed 5, 1727x971", "60 steps/s, under 20 % CPU");
});
glim::bench::Registrar billiard("show.mode2_billiard_speed5_1920x1080x24", [] {
    measure_both(2, 5, Measured::kRunning, "show mode 2 speed 5, 1727x971", "60 steps/s, under 20 % CPU");
});
glim::bench::Registrar telescope("show.mode4_telescope_speed5_1920x1080x24", [] {
    measure_both(4, 5, Measured::kRunning, "show mode 4 speed 5, zooming 1727x971",
                 "60 steps/s, under 20 % CPU");
});
glim::bench::Registrar sequenced("show.mode5_sequenced_speed5_1920x1080x24", [] {
    measure_both(5, 5, Measured::kRunning, "show mode 5 speed 5, two 960x540",
                 "60 steps/s, under 20 % CPU");
});
glim::bench::Registrar side_show("show.mode8_side_show_speed5_1920x1080x24", [] {
    measure_both(8, 5, Measured::kRunning, "show mode 8 speed 5, 1920x1080", "60 steps/s, under 20 % CPU");
});
// The timed modes between two pictures: the next one is decoded and waits for the timer.
glim::bench::Registrar slide_show("show.mode6_slide_show_waiting_1920x1080x24", [] {
    measure_both(6, 5, Measured::kWaiting, "show mode 6 waiting, 1920x1080", "under 1 % CPU");
});
glim::bench::Registrar tile_display("show.mode7_tile_display_waiting_1920x1080x24", [] {
    measure_both(7, 5, Measured::kWaiting, "show mode 7 waiting, 960x540 tiles", "under 1 % CPU");
});
glim::bench::Registrar implosion("show.mode9_implosion_waiting_1920x1080x24", [] {
    measure_both(9, 5, Measured::kWaiting, "show mode 9 waiting, 1920x1080", "under 1 % CPU");
});
// The reveal itself runs a step a frame.
glim::bench::Registrar implosion_reveal("show.mode9_implosion_reveal_1920x1080x24", [] {
    measure_both(9, 5, Measured::kRevealing, "show mode 9 revealing, 1920x1080",
                 "60 steps/s, under 20 % CPU");
});

}  // namespace
