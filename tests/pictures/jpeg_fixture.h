// JPEG pictures for tests: a picture of flat coloured blocks whose colours survive the
// compression, and a look at the loaded picture's colours as shown.
#pragma once

#include "picture_fixture.h"
#include "samples/jpeg_writer.h"

// `columns` x `rows` blocks of 16 x 16 pixels in clearly different colours.
inline samples::Image BlockPicture(int columns, int rows) {
    static const samples::Rgb kColours[] = {{220, 30, 30},  {30, 200, 40},  {40, 60, 220},  {240, 240, 240},
                                            {20, 20, 20},   {230, 200, 40}, {40, 200, 210}, {200, 60, 190}};
    samples::Image image;
    image.width = 16 * columns, image.height = 16 * rows;
    image.pixels.resize(size_t(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) image.at(x, y) = kColours[(y / 16 * columns + x / 16) % 8];
    return image;
}

// The loaded picture's colour at x, y (0 = top), through its colour table when it has one.
inline samples::Rgb ShownColour(int x, int y) {
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(gPicture.header);
    int bytes = header->biBitCount / 8;
    int stride = (gPicture.width * bytes + 3) & ~3;
    const uint8_t* p = gPicture.bits + size_t(stride) * (gPicture.height - 1 - y) + size_t(x) * bytes;
    if (bytes == 1) p = gPicture.header + 40 + 4 * p[0];
    return {p[2], p[1], p[0]};
}

// Largest difference of one channel between the loaded picture and `image` at the centre
// of each 16 x 16 block.
inline int WorstBlockDifference(const samples::Image& image) {
    int worst = 0;
    for (int y = 8; y < image.height; y += 16)
        for (int x = 8; x < image.width; x += 16) {
            samples::Rgb a = ShownColour(x, y), b = image.at(x, y);
            worst = std::max({worst, std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
        }
    return worst;
}
