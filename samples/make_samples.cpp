// Writes the sample pictures into the directory given on the command line: one painted
// scene per BMP variant the reader knows.
#include <cstdio>
#include <string>

#include "samples/bmp_writer.h"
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

    if (!ok) {
        std::fprintf(stderr, "make_samples: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
