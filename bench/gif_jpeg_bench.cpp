// GIF and JPEG loading: ReadGifFile against giflib's DGifSlurp of the same file, ReadJpegFile
// against a bare libjpeg decode with the same parameters written here, how soon a key stops
// a JPEG in the quantizer's first pass, and the peak memory of a 12000 x 9000 photo in the
// show. giflib is a benchmark peer only and is linked nowhere else.
#include <gif_lib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "engine/show_state.h"
#include "messages/error_state.h"
#include "pictures/picture.h"
#include "platform/api.h"
#include "platform/kernel/paths.h"
#include "platform_child.h"
#include "registry.h"
#include "samples/gif_writer.h"
#include "samples/jpeg_writer.h"
#include "samples/quantize.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "show_child.h"
#include "user/message_queue.h"

namespace {

using glim::bench::median_ms;
using glim::bench::report;
using glim::bench::RunOnOwnPlatform;

// A prefix of its own whose C: holds the benchmark's files, removed afterwards.
struct ScratchDrive {
    std::string prefix = "/tmp/glimbench-gif-jpeg-" + std::to_string(getpid());
    std::string driveC = prefix + "/drive_c/";
    ScratchDrive() {
        glim::kernel::set_prefix(prefix);
        std::filesystem::create_directories(driveC);
        if (DosChangeDirectory("C:\\") != DOS_OK) std::abort();
    }
    ~ScratchDrive() {
        std::error_code ignored;
        std::filesystem::remove(prefix + "/dosdevices/z:", ignored);
        std::filesystem::remove_all(prefix, ignored);
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream(driveC + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
};

// A full-screen window of the saver's kind, for the input checks of a load.
HWND MakeWindow() {
    WNDCLASS windowClass = {};
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.lpszClassName = "JpegBench";
    RegisterClass(&windowClass);
    return CreateWindow("JpegBench", "", WS_POPUP | WS_VISIBLE, 0, 0, 1920, 1080, 0, 0, 0, nullptr);
}

void DestroyWindowAndClass(HWND window) {
    DestroyWindow(window);
    UnregisterClass("JpegBench", 0);
}

void ScreenOf(int width, int height, bool palette) {
    gShell.screenWidth = int16_t(width);
    gShell.screenHeight = int16_t(height);
    gShell.paletteDisplay = palette;
    gSettings.mode = 3;
}

void BenchGif() {
    ScratchDrive drive;
    const int width = 1920, height = 1080;
    samples::Indexed picture = samples::median_cut(samples::paint_flowers(width, height), 256);
    for (bool interlaced : {false, true}) {
        const char* name = interlaced ? "LACED.GIF" : "PLAIN.GIF";
        drive.write(name, samples::encode_gif(width, height, picture.palette, picture.indices, interlaced));
        const std::string path = drive.driveC + name;
        double ours = median_ms(15, [&] {
            if (!LoadPicture(&gPicture, name, 0)) std::abort();
            ReleasePicture(&gPicture);
        });
        double giflib = median_ms(15, [&] {
            int error = 0;
            GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
            if (!gif || DGifSlurp(gif) != GIF_OK) std::abort();
            DGifCloseFile(gif, &error);
        });
        report(std::string("ReadGifFile 1920x1080 256 colours") + (interlaced ? ", interlaced" : ""), ours,
               "giflib DGifSlurp", giflib, "ratio < 1");
    }
}

// The decode ReadJpegFile does, without the picture block, the input checks or the escape
// point: the same parameters, one row at a time, rows stored bottom-up as blue, green, red
// (or as indices with the library's colour map).
void BareJpegDecode(const std::string& path, unsigned denominator, bool quantize) {
    FILE* file = std::fopen(path.c_str(), "rb");
    jpeg_decompress_struct record;
    jpeg_error_mgr errors;
    record.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&record);
    jpeg_stdio_src(&record, file);
    jpeg_read_header(&record, TRUE);
    record.scale_denom = denominator;
    record.quantize_colors = quantize;
    jpeg_calc_output_dimensions(&record);
    const size_t pixel = quantize ? 1 : 3;
    const size_t stride = (record.output_width * pixel + 3) & ~size_t(3);
    auto* out = static_cast<uint8_t*>(std::malloc(stride * record.output_height + 1064));
    jpeg_start_decompress(&record);
    JSAMPARRAY row = (*record.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&record), JPOOL_IMAGE,
                                                 record.output_width * record.output_components, 1);
    uint8_t* at = out + 1064 + stride * record.output_height;
    while (record.output_scanline < record.output_height) {
        jpeg_read_scanlines(&record, row, 1);
        at -= stride;
        if (quantize) {
            std::memcpy(at, row[0], record.output_width);
        } else {
            const uint8_t* p = row[0];
            for (JDIMENSION x = 0; x < record.output_width; ++x, p += 3) at[3 * x] = p[2], at[3 * x + 1] = p[1], at[3 * x + 2] = p[0];
        }
    }
    if (quantize)
        for (int i = 0; i < record.actual_number_of_colors; ++i)
            out[40 + 4 * i] = record.colormap[2][i], out[41 + 4 * i] = record.colormap[1][i], out[42 + 4 * i] = record.colormap[0][i];
    jpeg_finish_decompress(&record);
    jpeg_destroy_decompress(&record);
    std::fclose(file);
    std::free(out);
}

// The longest stretch of work between two calls of the library's progress hook, where
// ReadJpegFile looks for input, while the two-pass quantizer gathers its colours: the
// longest a key waits in that pass.
double LongestFirstPassStretch(const std::string& path, unsigned denominator) {
    struct Watch {
        jpeg_progress_mgr progress;
        std::chrono::steady_clock::time_point last;
        double longest = 0;
    } watch{};
    watch.progress.progress_monitor = [](j_common_ptr common) {
        auto* w = reinterpret_cast<Watch*>(common->progress);
        auto now = std::chrono::steady_clock::now();
        w->longest = std::max(w->longest, std::chrono::duration<double, std::milli>(now - w->last).count());
        w->last = now;
    };
    FILE* file = std::fopen(path.c_str(), "rb");
    jpeg_decompress_struct record;
    jpeg_error_mgr errors;
    record.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&record);
    record.progress = &watch.progress;
    jpeg_stdio_src(&record, file);
    jpeg_read_header(&record, TRUE);
    record.scale_denom = denominator;
    record.quantize_colors = TRUE;
    watch.last = std::chrono::steady_clock::now();
    jpeg_start_decompress(&record);  // the first pass runs in here
    jpeg_abort_decompress(&record);
    jpeg_destroy_decompress(&record);
    std::fclose(file);
    return watch.longest;
}

// How long a load takes to end when a key is already waiting at its start (it is seen at the
// first poll of the quantizer's first pass), on the platform of the calling process.
double StopWithKeyWaiting(const char* name) {
    HWND window = MakeWindow();
    gShowStartTime = GetTickCount() - 1000;  // the key counts, coming well after the start
    double stop = median_ms(9, [&] {
        if (LoadPicture(&gPicture, name, window) || ErrorState != kErrorInputDuringLoad) std::abort();
    }, [&] {
        ErrorState = kErrorNone;
        glim::user::post_stamped(window, WM_KEYDOWN, 'A', 0, {0, 0});
    });
    DestroyWindowAndClass(window);
    ErrorState = kErrorNone;
    return stop;
}

void BenchJpeg() {
    ScratchDrive drive;
    drive.write("PHOTO.JPG", samples::encode_jpeg(samples::paint_hills(4000, 3000), {.quality = 85}));
    const std::string path = drive.driveC + "PHOTO.JPG";
    // 4000 x 3000 on 1920 x 1080 in mode 3: r = 2.78, decoded at 1/2.
    for (bool palette : {false, true}) {
        ScreenOf(1920, 1080, palette);
        double ours = median_ms(7, [] {
            if (!LoadPicture(&gPicture, "PHOTO.JPG", 0)) std::abort();
            ReleasePicture(&gPicture);
        });
        double bare = median_ms(7, [&] { BareJpegDecode(path, 2, palette); });
        report(std::string("ReadJpegFile 4000x3000 mode 3 on 1920x1080x") + (palette ? "8" : "24"), ours,
               "bare libjpeg decode", bare, "ratio <= 1.10");
    }
    ScreenOf(1920, 1080, true);
    double stretch = LongestFirstPassStretch(path, 2);
    // In a child of its own, so that benchmarks run after this one can start their platform.
    RunOnOwnPlatform("headless:1920x1080x8", "pictures/jpeg", [&] {
        double stop = StopWithKeyWaiting("PHOTO.JPG");
        std::printf("%-52s %9.3f ms   longest stretch between polls %7.3f ms   goal < 50 ms\n",
                    "key in the first pass, 4000x3000 on 8 bits: stop", stop, stretch);
    });
}

// The same load in a real window (SDL, under Xvfb where there is no screen): every poll for
// input between rows goes through the window system.
void BenchJpegInRealWindow() {
    if (!std::getenv("DISPLAY")) {
        std::printf("%-52s (needs a display; run under xvfb-run)\n", "pictures/jpeg_real_window");
        return;
    }
    ScratchDrive drive;
    drive.write("PHOTO.JPG", samples::encode_jpeg(samples::paint_hills(4000, 3000), {.quality = 85}));
    for (int depth : {24, 8}) {
        RunOnOwnPlatform("sdl:1920x1080x" + std::to_string(depth), "pictures/jpeg_real_window", [&] {
            HWND window = MakeWindow();
            ScreenOf(1920, 1080, depth == 8);
            double windowed = median_ms(7, [&] {
                if (!LoadPicture(&gPicture, "PHOTO.JPG", window)) std::abort();
                ReleasePicture(&gPicture);
            });
            double bare = median_ms(7, [&] { BareJpegDecode(drive.driveC + "PHOTO.JPG", 2, depth == 8); });
            DestroyWindowAndClass(window);
            report("ReadJpegFile 4000x3000 in an SDL window, " + std::to_string(depth) + " bits", windowed,
                   "bare libjpeg decode", bare, "ratio <= 1.10");
        });
    }
}

// A photo too large for memory at full size: 12000 x 9000, rows made as they are written.
void WriteHugeJpeg(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct record;
    jpeg_error_mgr errors;
    record.err = jpeg_std_error(&errors);
    jpeg_create_compress(&record);
    jpeg_stdio_dest(&record, file);
    record.image_width = 12000, record.image_height = 9000;
    record.input_components = 3, record.in_color_space = JCS_RGB;
    jpeg_set_defaults(&record);
    jpeg_set_quality(&record, 80, TRUE);
    jpeg_start_compress(&record, TRUE);
    std::vector<uint8_t> row(12000 * 3);
    while (record.next_scanline < record.image_height) {
        unsigned y = record.next_scanline;
        for (unsigned x = 0; x < 12000; ++x) {
            row[3 * x] = uint8_t(128 + 100 * std::sin(x * 0.002 + y * 0.001));
            row[3 * x + 1] = uint8_t(y * 255 / 9000);
            row[3 * x + 2] = uint8_t((x / 40 + y / 30) * 7);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&record, rows, 1);
    }
    jpeg_finish_compress(&record);
    jpeg_destroy_compress(&record);
    std::fclose(file);
}

void BenchHugeJpegMemory() {
    ScratchDrive drive;
    std::filesystem::create_directories(drive.driveC + "WINDOWS");
    WriteHugeJpeg(drive.driveC + "HUGE.JPG");
    std::vector<std::string> displays = {"headless:1920x1080x24", "headless:1920x1080x8"};
    if (std::getenv("DISPLAY")) displays.insert(displays.end(), {"sdl:1920x1080x24", "sdl:1920x1080x8"});
    for (const std::string& display : displays) {
        // Mode 10 keeps the background and loads nothing: the empty show.
        double empty = glim::bench::ShowPeakMegabytes(drive.prefix, "C:\\HUGE.JPG", 10, display, 8);
        double shown = glim::bench::ShowPeakMegabytes(drive.prefix, "C:\\HUGE.JPG", 3, display, 8);
        std::printf("%-52s %9.1f MB   empty show %9.1f MB   more %6.1f MB   goal < 64 MB\n",
                    ("12000x9000 JPEG on " + display + ", peak").c_str(), shown, empty, shown - empty);
    }
}

glim::bench::Registrar gif("pictures/gif", BenchGif);
glim::bench::Registrar jpeg("pictures/jpeg", BenchJpeg);
glim::bench::Registrar real_window("pictures/jpeg_real_window", BenchJpegInRealWindow);
glim::bench::Registrar huge("pictures/jpeg_12000x9000_memory", BenchHugeJpegMemory);

}  // namespace
