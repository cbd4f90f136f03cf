// Writes the sample pictures into the directory given on the command line: one painted
// scene per BMP variant the reader knows, GIF files plain and interlaced, and JPEG files in
// colour, grey, progressive and as a camera turned on its side stores them.
#include <cstdio>
#include <string>

#include "samples/bmp_writer.h"
#include "samples/gif_writer.h"
#include "samples/jpeg_writer.h"
#include "samples/quantize.h"
#include "samples/scenes.h"

using namespace samples;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_samples OUTPUT_DIRECTORY\n");
        return 2;
    }
    std::string dir = std::string(argv[1]) + "/";
    bool ok = true;

    Image hills = paint_hills(480, 320);
    ok &= write_bmp24(dir + "hills24.bmp", hills);

    Image flowers = paint_flowers(400, 300);
    ok &= write_indexed(dir + "flowers8.bmp", 400, 300, 8, median_cut(flowers, 256));

    Image sunset = paint_sunset(360, 240);
    ok &= write_indexed(dir + "sunset4.bmp", 360, 240, 4, dither(sunset, vga16()));

    Image winter = paint_winter(320, 240);
    ok &= write_indexed(dir + "winter1.bmp", 320, 240, 1, dither(winter, black_and_white()));

    Image lake = paint_lake(400, 280);
    ok &= write_os2_8(dir + "lakeos2.bmp", 400, 280, median_cut(lake, 256));

    Image tulips = paint_tulips(420, 300);
    ok &= write_rle8(dir + "tulipsrl.bmp", 420, 300, median_cut(tulips, 64));

    Indexed meadow = median_cut(paint_flowers(400, 300), 256);
    ok &= write_gif(dir + "meadow.gif", 400, 300, meadow.palette, meadow.indices, false);
    Indexed evening = median_cut(paint_sunset(360, 240), 64);
    ok &= write_gif(dir + "eveninil.gif", 360, 240, evening.palette, evening.indices, true);

    ok &= write_jpeg(dir + "hills.jpg", paint_hills(640, 400), {});
    ok &= write_jpeg(dir + "wintergr.jpg", paint_winter(480, 320), {.colour = JpegColour::kGrey});
    ok &= write_jpeg(dir + "lakeprog.jpg", paint_lake(560, 380), {.progressive = true});
    // Stored as a camera held on its side writes it; shown upright.
    ok &= write_jpeg(dir + "tulipsx6.jpg", stored_for_orientation(paint_tulips(420, 300), 6), {.orientation = 6});

    if (!ok) {
        std::fprintf(stderr, "make_samples: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
