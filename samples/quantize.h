// Turning a painted scene into indexed colours for the 8-, 4- and 1-bit samples.
#pragma once

#include <cstdint>
#include <vector>

#include "samples/scenes.h"

namespace samples {

struct Indexed {
    std::vector<Rgb> palette;
    std::vector<uint8_t> indices;  // top row first, one byte per pixel
};

// Median cut to at most `colours` entries, each pixel mapped to its nearest entry.
Indexed median_cut(const Image& image, int colours);
// Floyd-Steinberg error diffusion onto a fixed palette.
Indexed dither(const Image& image, const std::vector<Rgb>& palette);

// The 16 colours of a VGA display, and plain black and white.
std::vector<Rgb> vga16();
std::vector<Rgb> black_and_white();

}  // namespace samples
