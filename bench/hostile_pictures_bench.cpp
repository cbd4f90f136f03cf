// Hostile and very large pictures in the whole show: the peak resident memory of glimview on
// 24 and on 8 bits, for files that declare huge pictures in a few bytes, JPEGs of thousands
// of empty scans, JPEGs behind floods of markers, 20 GB files (holes) that start like a JPEG,
// and an 8000 x 6000 picture of each kind, which must still show; and how long glimdump
// takes to show or refuse the many-scan, marker and 20 GB files. Goals: below 400 MB for
// every file, and within a second for the timed ones.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "registry.h"
#include "samples/bmp_writer.h"
#include "samples/gif_writer.h"
#include "samples/hollow_files.h"
#include "samples/jpeg_markers.h"
#include "samples/jpeg_writer.h"
#include "samples/quantize.h"
#include "show_child.h"

namespace {

using samples::EmptyScansJpeg;

struct Picture {
    std::string name;
    std::vector<uint8_t> bytes;  // empty: written below
    bool timed = false;          // glimdump's time to show or refuse it is a figure too
};

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The 8000 x 6000 pictures: a painted landscape as a 24-bit BMP and a progressive JPEG, and
// in 256 colours as a GIF.
void WritePhotos(const std::string& driveC) {
    samples::Image photo = samples::paint_hills(8000, 6000);
    samples::write_bmp24(driveC + "PHOTO.BMP", photo);
    samples::write_jpeg(driveC + "PHOTO.JPG", photo, {.quality = 85, .progressive = true});
    samples::Indexed indexed = samples::dither(photo, samples::median_cut(samples::paint_hills(800, 600), 256).palette);
    samples::write_gif(driveC + "PHOTO.GIF", 8000, 6000, indexed.palette, indexed.indices, false);
}

// A 160 x 120 picture behind 300,000 markers of 10 bytes (3 MB) and behind 10,000 of 64 KiB
// (655 MB); and 20 GB files that start like it, the rest of it after the hole or before it.
void WriteMarkersAndHoles(const std::string& driveC) {
    std::vector<uint8_t> small = samples::encode_jpeg(samples::paint_sunset(160, 120), {});
    samples::write_behind_markers(driveC + "FLOOD.JPG", small, 300000, 10);
    samples::write_behind_markers(driveC + "MARK64K.JPG", small, 10000, 0x10001);
    const uint64_t size = uint64_t{20} << 30;
    samples::write_with_hole(driveC + "HOLE20G.JPG", {small.begin(), small.begin() + 2}, size,
                             {small.begin() + 2, small.end()});
    samples::write_with_hole(driveC + "TAIL20G.JPG", {small.begin(), small.end() - 2}, size);
}

double GlimdumpMs(const std::string& input, int depth) {
    std::string command = "'" + glim::bench::BuiltProgram("tools/glimdump") + "' --depth " + std::to_string(depth) +
                          " '" + input + "' /dev/null >/dev/null 2>&1";
    auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) == -1) return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BenchHostilePictures() {
    const std::string prefix = "/tmp/glimbench-hostile-" + std::to_string(getpid());
    const std::string driveC = prefix + "/drive_c/";
    std::filesystem::create_directories(driveC);
    using samples::make_empty_scans_jpeg;
    std::vector<Picture> pictures = {
        {"SPARSE.GIF", samples::make_data_free_gif(11585, 11585)},
        {"HEADER.JPG", make_empty_scans_jpeg({.width = 65500, .height = 65500, .components = 3, .progressive = false})},
        {"PROGHDR.JPG", make_empty_scans_jpeg({.width = 65500, .height = 65500, .components = 3, .scans = 3})},
        {"SCANS2K.JPG", make_empty_scans_jpeg({.width = 12000, .height = 12000, .scans = 2000}), true},
        {"SCANS20K.JPG", make_empty_scans_jpeg({.width = 12000, .height = 12000, .scans = 20000}), true},
        {"SCANS10K.JPG", make_empty_scans_jpeg({.width = 4096, .height = 4096, .scans = 10000}), true},
        {"FLOOD.JPG", {}, true}, {"MARK64K.JPG", {}, true}, {"HOLE20G.JPG", {}, true}, {"TAIL20G.JPG", {}, true},
        {"PHOTO.BMP", {}}, {"PHOTO.GIF", {}}, {"PHOTO.JPG", {}},
    };
    for (const Picture& picture : pictures)
        if (!picture.bytes.empty()) Write(driveC + picture.name, picture.bytes);
    WritePhotos(driveC);
    WriteMarkersAndHoles(driveC);

    std::vector<std::string> displays = {"headless:1920x1080x24", "headless:1920x1080x8"};
    if (std::getenv("DISPLAY")) displays.insert(displays.end(), {"sdl:1920x1080x24", "sdl:1920x1080x8"});
    for (const std::string& display : displays) {
        // A headless clock moves a millisecond with every look at the queue, and a load looks
        // for input after every row and chunk of work: its script ends long after any load.
        // How long a load takes is glimdump's figure below: the same loader.
        const int seconds = display.rfind("headless", 0) == 0 ? 600 : 8;
        // Mode 10 keeps the background and loads nothing: the empty show.
        double empty = glim::bench::ShowPeakMegabytes(prefix, "C:\\PHOTO.BMP", 10, display, seconds);
        std::printf("%-46s %8.1f MB\n", ("empty show on " + display).c_str(), empty);
        for (const Picture& picture : pictures) {
            double peak = glim::bench::ShowPeakMegabytes(prefix, "C:\\" + picture.name, 3, display, seconds);
            std::printf("%-46s %8.1f MB   goal < 400 MB\n", (picture.name + " on " + display + ", peak").c_str(), peak);
        }
        std::fflush(stdout);
    }
    for (int depth : {24, 8})
        for (const Picture& picture : pictures)
            if (picture.timed)
                std::printf("%-46s %8.0f ms   goal < 1000 ms\n",
                            ("glimdump --depth " + std::to_string(depth) + " " + picture.name).c_str(),
                            GlimdumpMs(driveC + picture.name, depth));
    std::error_code ignored;
    std::filesystem::remove(prefix + "/dosdevices/z:", ignored);
    std::filesystem::remove_all(prefix, ignored);
}

glim::bench::Registrar hostile("pictures/hostile_memory_and_time", BenchHostilePictures);

}  // namespace
