// Painted scenes for the sample pictures: each gives the colour of every pixel of a
// picture of any size, so the samples look like small paintings, not test patterns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace samples {

struct Rgb {
    uint8_t red, green, blue;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // top row first
    Rgb& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Rgb& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Image paint_hills(int width, int height);    // sky gradient, rolling hills, a sun
Image paint_flowers(int width, int height);  // a meadow of flowers under a pale sky
Image paint_sunset(int width, int height);   // the sun setting over the sea
Image paint_winter(int width, int height);   // snowy mountains and pines
Image paint_lake(int width, int height);     // mountains mirrored in a lake
Image paint_tulips(int width, int height);   // flat-coloured tulip poster

}  // namespace samples
