// GIF files written piece by piece: the LZW codes of an image packed as a decoder reads
// them, a compressor that makes those codes from pixels, and the file around them. Tests
// use the pieces to make exactly the damaged or unusual file they need.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "samples/scenes.h"

namespace samples {

using Bytes = std::vector<uint8_t>;

// The codes as data sub-blocks (at most `subBlockSize` bytes each) and the terminating
// empty one. Each code takes the width a decoder expects at that point of the stream.
Bytes pack_lzw_codes(const std::vector<int>& codes, int minimumCodeSize, int subBlockSize = 255);

// LZW codes for pixel values below 2^minimumCodeSize: a clear code first, a clear code
// whenever the table is full, the end code last.
std::vector<int> compress_lzw(const std::vector<uint8_t>& pixels, int minimumCodeSize);

struct GifRecipe {
    const char* signature = "GIF89a";
    int width = 4;
    int height = 3;
    std::vector<Rgb> palette;  // the global colour table: 2 to 256 entries, a power of two
    Bytes beforeImage;         // extensions, written as given
    bool interlaced = false;
    bool localTable = false;   // a 2-entry local colour table after the image descriptor
    int minimumCodeSize = 8;
    Bytes data;                // the packed image data (pack_lzw_codes)
};

Bytes make_gif(const GifRecipe& recipe);

// A GIF that declares one width x height image whose data is only a clear and an end code:
// a few dozen bytes that ask for a picture block of the full size.
Bytes make_data_free_gif(int width, int height);

// A whole GIF of indexed pixels (top row first), compressed; interlaced files store the
// rows in pass order.
Bytes encode_gif(int width, int height, const std::vector<Rgb>& palette,
                 const std::vector<uint8_t>& indices, bool interlaced);
bool write_gif(const std::string& path, int width, int height, const std::vector<Rgb>& palette,
               const std::vector<uint8_t>& indices, bool interlaced);

}  // namespace samples
