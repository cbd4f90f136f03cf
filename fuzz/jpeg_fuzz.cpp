// JPEG files from outside, through LoadPicture (see picture_harness.h), on a true-colour
// screen and on a palette display, where the library's quantizer runs too.
#include <cstdint>
#include <vector>

#include "picture_harness.h"
#include "samples/jpeg_markers.h"
#include "samples/jpeg_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzPictureFile(data, size, "FUZZ.JPG", 24);
    FuzzPictureFile(data, size, "FUZZ.JPG", 8);
    return 0;
}

std::vector<std::vector<uint8_t>> FuzzSeeds() {
    samples::Image image = samples::paint_hills(24, 17);
    using samples::JpegColour;
    using samples::JpegRecipe;
    std::vector<std::vector<uint8_t>> seeds;
    for (const JpegRecipe& recipe : {
             JpegRecipe{.quality = 75},
             JpegRecipe{.colour = JpegColour::kGrey},
             JpegRecipe{.progressive = true},
             JpegRecipe{.arithmetic = true},
             JpegRecipe{.colour = JpegColour::kCmyk},
             JpegRecipe{.colour = JpegColour::kYcck, .progressive = true},
             JpegRecipe{.orientation = 6},
             JpegRecipe{.quality = 20, .orientation = 3},
         })
        seeds.push_back(samples::encode_jpeg(image, recipe));
    // Frames of empty scans: as many as encoders write, and more than the reader takes.
    seeds.push_back(samples::make_empty_scans_jpeg({.width = 24, .height = 17, .components = 3, .scans = 64}));
    seeds.push_back(samples::make_empty_scans_jpeg({.width = 24, .height = 17, .scans = 200}));
    return seeds;
}
