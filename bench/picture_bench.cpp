// Picture benchmarks: loading a large 24-bit BMP against reading the same file into memory,
// and the colour reduction against libimagequant (speed 10, dithering on) on the same
// photograph-like pixels.
#include <libimagequant.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "pictures/color_reduction.h"
#include "pictures/picture.h"
#include "platform/api.h"
#include "platform/kernel/paths.h"
#include "platform_child.h"
#include "registry.h"

namespace {

using glim::bench::median_ms;
using glim::bench::report;
using glim::bench::RunOnOwnPlatform;

// A smooth, photograph-like scene with fine grain: sky, sun, hills, a lake, sensor noise.
std::vector<uint8_t> PhotoRows(int width, int height) {
    // Rows are padded to a multiple of four bytes, as in a BMP: a width of 5 needs 15 bytes and
    // takes 16. The padding stays zero.
    size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    std::vector<uint8_t> rows(stride * height, 0);
    uint32_t seed = 12345;
    auto grain = [&] {
        // The fixed seed gives the same grain on each call, so runs are comparable. The product
        // wraps in 32 bits; its top four bits, 0 to 15, become -8 to 7.
        seed = seed * 1664525u + 1013904223u;
        return int(seed >> 28) - 8;
    };
    for (int row = 0; row < height; ++row) {
        // Rows are stored bottom-up: row 0 has v near 1 and is the foot of the scene, the last row
        // is the sky.
        double v = 1.0 - (row + 0.5) / height;  // 0 at the top
        for (int x = 0; x < width; ++x) {
            double u = (x + 0.5) / width;
            // The two waves keep the horizon between 0.46 and 0.64, so 0.78 - horizon, the divisor
            // for the hills below, stays at 0.14 or more.
            double horizon = 0.55 + 0.06 * std::sin(u * 9.0) + 0.03 * std::sin(u * 23.0 + 1.0);
            double r, g, b;
            if (v < horizon) {
                double t = v / horizon;
                r = 60 + 170 * t, g = 110 + 100 * t, b = 210 - 40 * t;
                double sun = std::exp(-((u - 0.7) * (u - 0.7) + (v - 0.25) * (v - 0.25)) * 90.0);
                r += 120 * sun, g += 100 * sun, b += 40 * sun;
            } else if (v < 0.78) {
                double t = (v - horizon) / (0.78 - horizon);
                double shade = 0.5 + 0.5 * std::sin(u * 40.0 + v * 30.0);
                r = 50 + 40 * t + 20 * shade, g = 110 - 30 * t + 30 * shade, b = 40 + 10 * shade;
            } else {
                double ripple = 0.5 + 0.5 * std::sin(v * 300.0 + std::sin(u * 20.0) * 3.0);
                r = 40 + 30 * ripple, g = 80 + 40 * ripple, b = 120 + 60 * ripple;
            }
            uint8_t* p = &rows[row * stride + 3 * x];
            // Bytes go in blue, green, red order, each with its own grain. The clamp is needed: at
            // the sun's centre red comes to about 261 before grain, which would wrap to a dark
            // value in a byte.
            p[0] = uint8_t(std::clamp(b + grain(), 0.0, 255.0));
            p[1] = uint8_t(std::clamp(g + grain(), 0.0, 255.0));
            p[2] = uint8_t(std::clamp(r + grain(), 0.0, 255.0));
        }
    }
    return rows;
}

// Builds a 24-bit picture in memory as one block: a 40-byte header and, as there is no colour
// table, the pixels right behind it. It overwrites gPicture without releasing it, so callers
// release the former picture first. Width and height must fit in 16 bits.
void HoldPicture(int width, int height, const std::vector<uint8_t>& rows) {
    uint8_t* block = AllocLockedBlock(40 + rows.size());
    if (!block) std::abort();
    BITMAPINFOHEADER header = {40, width, height, 1, 24, 0, 0, 0, 0, 0, 0};
    std::memcpy(block, &header, 40);
    std::memcpy(block + 40, rows.data(), rows.size());
    gPicture = Picture{GlobalHandle(block), block, block + 40, int16_t(width), int16_t(height)};
}

void BenchReduction() {
    const int width = 1920, height = 1080;
    std::vector<uint8_t> rows = PhotoRows(width, height);
    // The reduction works on gPicture, so the untimed setup puts a fresh 24-bit picture there
    // before each run; without it the second run would be handed the first one's result.
    double ours = median_ms(
        7, [] { if (!ReduceTo256Colors()) std::abort(); }, [&] {
            ReleasePicture(&gPicture);
            HoldPicture(width, height, rows);
        });
    ReleasePicture(&gPicture);

    size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    std::vector<uint8_t> rgba(size_t(width) * height * 4), remapped(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The peer wants top-down RGBA: y = 0 reads stored row 1079, and blue and red change
            // places.
            const uint8_t* p = &rows[(height - 1 - y) * stride + 3 * x];
            uint8_t* q = &rgba[(size_t(y) * width + x) * 4];
            q[0] = p[2], q[1] = p[1], q[2] = p[0], q[3] = 255;
        }
    double peer = median_ms(7, [&] {
        // Creating and destroying the library's objects counts in the peer's time, as does the
        // remapping.
        liq_attr* attr = liq_attr_create();
        liq_set_speed(attr, 10);
        liq_image* image = liq_image_create_rgba(attr, rgba.data(), width, height, 0);
        liq_result* result = nullptr;
        if (liq_image_quantize(image, attr, &result) != LIQ_OK) std::abort();
        // The dithering level must be set before the remapped image is written, because that call
        // does the remapping.
        liq_set_dithering_level(result, 1.0f);
        liq_write_remapped_image(result, image, remapped.data(), remapped.size());
        liq_result_destroy(result);
        liq_image_destroy(image);
        liq_attr_destroy(attr);
    });
    report("ReduceTo256Colors 1920x1080 photo", ours, "libimagequant speed 10", peer, "ratio <= 0.10");
}

void BenchLoad() {
    const int width = 4000, height = 3000;
    char prefix[] = "/tmp/glimbench-XXXXXX";
    if (!mkdtemp(prefix)) std::abort();
    glim::kernel::set_prefix(prefix);
    // The prefix's drive_c directory serves as drive C:, so the file written here through the host
    // is the one opened below as BIG.BMP.
    std::string directory = std::string(prefix) + "/drive_c";
    std::filesystem::create_directories(directory);
    std::string path = directory + "/BIG.BMP";
    {
        // The inner scope frees the 36,000,000 bytes of pixels and closes the file, flushing it,
        // before timing starts.
        std::vector<uint8_t> rows = PhotoRows(width, height);
        uint8_t header[54] = {'B', 'M'};
        // Copied to offset 2, the six values end at byte 26: file size, reserved, pixel offset 54,
        // info header size 40, width, height. One plane and 24 bits follow at 26 and 28; the zeros
        // left over mean no compression.
        uint32_t fields[] = {uint32_t(54 + rows.size()), 0, 54, 40, uint32_t(width), uint32_t(height)};
        std::memcpy(header + 2, fields, sizeof fields);
        header[26] = 1, header[28] = 24;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(header), 54);
        out.write(reinterpret_cast<const char*>(rows.data()), std::streamsize(rows.size()));
    }
    // Makes the root of C: current, since the loads below give a bare file name.
    if (DosChangeDirectory("C:\\") != DOS_OK) std::abort();
    double plain = median_ms(9, [&] {
        FILE* file = std::fopen(path.c_str(), "rb");
        size_t size = std::filesystem::file_size(path);
        auto* buffer = static_cast<uint8_t*>(std::malloc(size));
        if (!file || !buffer || std::fread(buffer, 1, size, file) != size) std::abort();
        std::fclose(file);
        std::free(buffer);
    });
    // The same bytes in the pieces of at most 32768 bytes that a 16-bit read takes.
    double pieces = median_ms(9, [&] {
        HFILE file = _lopen("BIG.BMP", OF_READ);
        size_t size = std::filesystem::file_size(path);
        auto* buffer = static_cast<uint8_t*>(std::malloc(size));
        if (file == HFILE_ERROR || !buffer) std::abort();
        for (size_t done = 0; done < size;) {
            // The file's 36,000,054 bytes take 1099 reads, the last one of 20,790 bytes.
            UINT piece = UINT(std::min<size_t>(32768, size - done));
            if (_lread(file, buffer + done, piece) != piece) std::abort();
            done += piece;
        }
        _lclose(file);
        std::free(buffer);
    });
    double ours = median_ms(9, [] {
        if (!LoadPicture(&gPicture, "BIG.BMP", 0)) std::abort();
        // The release is timed too, matching the free in both plain reads.
        ReleasePicture(&gPicture);
    });
    report("LoadPicture 4000x3000 24-bit BMP", ours, "fread into memory", plain, "ratio <= 1.30");
    report("LoadPicture 4000x3000 24-bit BMP", ours, "_lread 32 KiB pieces", pieces, "ratio <= 1.30");
    std::error_code ignored;
    // Drive Z: leads to the host's root, so its entry is removed by itself before the recursive
    // removal.
    std::filesystem::remove(std::string(prefix) + "/dosdevices/z:", ignored);
    std::filesystem::remove_all(prefix, ignored);
}

// GLIMBENCH_FILES=a.bmp:b.bmp: loads of the given pictures, and their reduction when they
// are 24-bit, each picture's directory made current through drive Z: (the host's root).
void BenchGivenFiles() {
    const char* list = std::getenv("GLIMBENCH_FILES");
    if (!list || !*list) {
        std::printf("%-44s (set GLIMBENCH_FILES to a list of pictures, separated by ':')\n", "pictures/files");
        return;
    }
    char prefix[] = "/tmp/glimbench-XXXXXX";
    if (!mkdtemp(prefix)) std::abort();
    glim::kernel::set_prefix(prefix);
    std::string all = list;
    for (size_t start = 0; start <= all.size();) {
        size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        std::filesystem::path path = std::filesystem::absolute(all.substr(start, end - start));
        // Moves on before the load is tried, so the continue below cannot repeat a name. With
        // "a.bmp:b.bmp" start goes 0, 6, 12 and the loop ends past size 11.
        start = end + 1;
        // "/home/x/a.bmp" gives the directory "Z:\home\x" and the name "a.bmp".
        std::string directory = "Z:" + path.parent_path().string();
        for (char& c : directory) c = c == '/' ? '\\' : c;
        // Drives count from A as 0, so Z is 25. Changing a drive's directory does not select the
        // drive, and the bare name is looked up on the current one.
        DosSelectDisk('Z' - 'A');
        std::string name = path.filename().string();
        if (DosChangeDirectory(directory.c_str()) != DOS_OK || !LoadPicture(&gPicture, name.c_str(), 0)) {
            std::printf("%-44s cannot be loaded\n", path.c_str());
            continue;
        }
        // Read before the release, as the header belongs to the loaded picture.
        bool trueColour = reinterpret_cast<const BITMAPINFOHEADER*>(gPicture.header)->biBitCount == 24;
        ReleasePicture(&gPicture);
        double load = median_ms(5, [&] {
            if (LoadPicture(&gPicture, name.c_str(), 0)) ReleasePicture(&gPicture);
        });
        std::printf("%-44s load %9.3f ms\n", name.c_str(), load);
        if (!trueColour) continue;
        // Each run reduces a freshly loaded 24-bit picture; the reload is not timed.
        double reduce = median_ms(5, [] { ReduceTo256Colors(); }, [&] {
            ReleasePicture(&gPicture);
            LoadPicture(&gPicture, name.c_str(), 0);
        });
        ReleasePicture(&gPicture);
        std::printf("%-44s reduce %7.3f ms\n", name.c_str(), reduce);
    }
    std::error_code ignored;
    std::filesystem::remove(std::string(prefix) + "/dosdevices/z:", ignored);
    std::filesystem::remove_all(prefix, ignored);
}

// What the reduction's looks at the queue cost: a 4000x3000 photo reduced for a window,
// on the headless screen and in a real window (SDL), against the same without looks.
void BenchReductionLooks() {
    const int width = 4000, height = 3000;
    // Built once before the children are forked, so both displays get the same pixels.
    std::vector<uint8_t> rows = PhotoRows(width, height);
    for (const char* display : {"headless:1920x1080x8", "sdl:1920x1080x8"}) {
        if (display[0] == 's' && !std::getenv("DISPLAY")) {
            std::printf("%-52s (needs a display; run under xvfb-run)\n", "pictures/reduce_looks in SDL");
            continue;
        }
        RunOnOwnPlatform(display, "pictures/reduce_looks", [&] {
            WNDCLASS windowClass = {};
            windowClass.lpfnWndProc = DefWindowProc;
            windowClass.lpszClassName = "ReduceBench";
            RegisterClass(&windowClass);
            HWND window = CreateWindow("ReduceBench", "", WS_POPUP | WS_VISIBLE, 0, 0, 1920, 1080, 0, 0, 0, nullptr);
            auto hold = [&] {
                ReleasePicture(&gPicture);
                HoldPicture(width, height, rows);
            };
            // Both figures are taken in the same child with the window open and the same setup, so
            // only the window argument differs.
            double looking = median_ms(7, [&] { if (!ReduceTo256Colors(window)) std::abort(); }, hold);
            double blind = median_ms(7, [] { if (!ReduceTo256Colors()) std::abort(); }, hold);
            ReleasePicture(&gPicture);
            // The window goes first, because a class cannot be unregistered while a window of it
            // exists.
            DestroyWindow(window);
            UnregisterClass("ReduceBench", 0);
            report(std::string("ReduceTo256Colors 4000x3000 looking, ") + display, looking, "no looks", blind,
                   "ratio <= 1.02");
        });
    }
}

// Filters match parts of names, so "pictures/reduce" also runs "pictures/reduce_looks".
glim::bench::Registrar reduction("pictures/reduce", BenchReduction);
glim::bench::Registrar reductionLooks("pictures/reduce_looks", BenchReductionLooks);
glim::bench::Registrar given("pictures/files", BenchGivenFiles);
glim::bench::Registrar load("pictures/load", BenchLoad);

}  // namespace
