// Placing the rows the JPEG library decodes into a picture block: colour indices as they
// come, RGB and CMYK samples as blue, green, red, and each pixel where the picture's EXIF
// orientation puts it, so that the picture is stored upright.
#pragma once

#include <cstdint>

enum class JpegSamples : uint8_t {
    kIndices,       // one byte a pixel: colour index or grey level
    kRgb,           // red, green, blue
    kCmyk,          // cyan, magenta, yellow, black; 0 = no ink
    kInvertedCmyk,  // the same with 255 = no ink, as Adobe's files store it
};

struct JpegRowLayout {
    uint8_t* pixels = nullptr;  // the first stored row (the bottom of the picture)
    uint32_t stride = 0;
    int16_t decodedWidth = 0;   // as the library delivers the rows
    int16_t decodedHeight = 0;
    int16_t orientation = 1;    // EXIF: 1 to 8
    JpegSamples samples = JpegSamples::kRgb;
};

// Rows and columns of the picture as shown (sides swapped for orientations 5 to 8).
int16_t ShownWidth(const JpegRowLayout& layout);
int16_t ShownHeight(const JpegRowLayout& layout);

// Places decoded row `y` (0 = top).
void PlaceJpegRow(const JpegRowLayout& layout, const uint8_t* samples, int16_t y);
