// JPEG files written with libjpeg: colour, greyscale, CMYK in its plain and Adobe forms,
// YCCK, progressive and arithmetic-coded, optionally with an EXIF orientation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "samples/scenes.h"

namespace samples {

enum class JpegColour { kRgb, kGrey, kCmyk, kAdobeCmyk, kYcck };

struct JpegRecipe {
    int quality = 90;
    JpegColour colour = JpegColour::kRgb;
    bool progressive = false;
    bool arithmetic = false;
    int orientation = 0;                // EXIF orientation 1 to 8; 0 writes no EXIF block
    std::vector<uint8_t> app1 = {};     // an APP1 marker of exactly these bytes instead
};

std::vector<uint8_t> encode_jpeg(const Image& image, const JpegRecipe& recipe);
bool write_jpeg(const std::string& path, const Image& image, const JpegRecipe& recipe);

// The APP1 data of an EXIF block that holds only an orientation (little-endian TIFF).
std::vector<uint8_t> exif_orientation_block(int orientation);

// The image as a camera turned by `orientation` would have stored it: shown upright after
// the orientation is applied.
Image stored_for_orientation(const Image& upright, int orientation);

}  // namespace samples
