// The loader's check of BMP run-length data: the same walk the platform decodes with, so a
// picture it accepts shows in full.
#include "formats/bmp_rle.h"
#include "pictures/bmp_layout.h"

int16_t CheckRunLengthData(const uint8_t* data, uint64_t size, int32_t width, int32_t height,
                           int bitCount) {
    if (size > SIZE_MAX) return 0;
    return glim::formats::walk_bmp_rle(data, static_cast<size_t>(size), bitCount == 4, width, height,
                                       [](int, int, uint8_t) {})
               ? 1
               : 0;
}
