// A slide show that mixes big BMPs and GIFs with JPEGs, as the timed modes load them: each
// picture loaded and made into a screen bitmap on a 1920 x 1080 screen. What a JPEG load
// does to the pixel buffers that device bitmaps keep for reuse shows in the figure: a big
// picture's full-size bitmap made on a fresh mapping costs its page faults again.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/presentation.h"
#include "pictures/picture.h"
#include "platform/api.h"
#include "platform/kernel/paths.h"
#include "platform_child.h"
#include "registry.h"
#include "samples/bmp_writer.h"
#include "samples/gif_writer.h"
#include "samples/jpeg_writer.h"
#include "samples/quantize.h"
#include "messages/error_state.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

void WritePictures(const std::string& driveC) {
    samples::Image photo = samples::paint_lake(4000, 3000);
    samples::write_bmp24(driveC + "LAKE.BMP", photo);
    samples::write_jpeg(driveC + "LAKE.JPG", photo, {.quality = 85});
    samples::Image hills = samples::paint_hills(4000, 3000);
    samples::write_jpeg(driveC + "HILLS.JPG", hills, {.quality = 85});
    samples::Indexed indexed = samples::dither(hills, samples::median_cut(samples::paint_hills(400, 300), 256).palette);
    samples::write_gif(driveC + "HILLS.GIF", 4000, 3000, indexed.palette, indexed.indices, false);
}

void BenchMixedSlideShow() {
    glim::bench::RunOnOwnPlatform("headless:1920x1080x24", "show.mixed_slide_show", [] {
        const std::string prefix = "/tmp/glimbench-mixed-" + std::to_string(getpid());
        const std::string driveC = prefix + "/drive_c/";
        std::filesystem::create_directories(driveC);
        glim::kernel::set_prefix(prefix);
        WritePictures(driveC);
        if (DosChangeDirectory("C:\\") != DOS_OK) std::abort();
        gShell.screenWidth = kWidth;
        gShell.screenHeight = kHeight;
        gSettings.mode = 6;

        HDC windowDC = GetDC(0);
        HDC memoryDC = CreateCompatibleDC(windowDC);
        const std::vector<const char*> round = {"LAKE.BMP", "LAKE.JPG", "HILLS.GIF", "HILLS.JPG"};
        auto show = [&](const char* name) {
            ErrorState = kErrorNone;
            if (!LoadPicture(&gPicture, name, 0) || !MakeScreenBitmap(0, kWidth, kHeight, memoryDC, windowDC)) {
                std::fprintf(stderr, "mixed slide show: %s not shown (error %u)\n", name, ErrorState);
                std::abort();
            }
        };
        for (const char* name : round) show(name);  // the kept buffers and the page cache warm
        double perRound = glim::bench::median_ms(9, [&] {
            for (const char* name : round) show(name);
        });
        std::printf("%-52s %9.1f ms a round of four (BMP, JPEG, GIF, JPEG at 4000x3000), %6.1f ms a picture\n",
                    "show.mixed_slide_show 1920x1080x24", perRound, perRound / double(round.size()));
        DeleteObject(gPresentation.screenBitmaps[0]);
        gPresentation.screenBitmaps[0] = 0;
        DeleteDC(memoryDC);
        ReleaseDC(0, windowDC);
        std::error_code ignored;
        std::filesystem::remove(prefix + "/dosdevices/z:", ignored);
        std::filesystem::remove_all(prefix, ignored);
    });
}

glim::bench::Registrar mixed("show.mixed_slide_show", BenchMixedSlideShow);

}  // namespace
