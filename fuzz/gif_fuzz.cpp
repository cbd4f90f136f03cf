// GIF files from outside, through LoadPicture (see picture_harness.h).
#include <cstdint>
#include <vector>

#include "picture_harness.h"
#include "samples/gif_writer.h"

namespace {

std::vector<uint8_t> Scene(int width, int height, int colours, bool interlaced) {
    std::vector<samples::Rgb> palette;
    // The casts wrap modulo 256, so entry 7 has a red of 259 - 256 = 3.
    for (int i = 0; i < colours; ++i) palette.push_back({uint8_t(i * 37), uint8_t(255 - i), uint8_t(i * 5)});
    std::vector<uint8_t> indices(size_t(width) * height);
    // The modulo keeps each index inside the palette: with 4 colours, pixel 10 gets (3 + 3) % 4 =
    // 2.
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t((i / 3 + i % 7) % unsigned(colours));
    return samples::encode_gif(width, height, palette, indices, interlaced);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzPictureFile(data, size, "FUZZ.GIF", 8);
    return 0;
}

std::vector<std::vector<uint8_t>> FuzzSeeds() {
    samples::GifRecipe extensions;
    extensions.palette = {{0, 0, 0}, {255, 255, 255}};
    extensions.minimumCodeSize = 2;
    extensions.beforeImage = {0x21, 0xF9, 4, 1, 0, 0, 1, 0, 0x21, 0xFE, 2, 'h', 'i', 0, 0x21, 0xFE, 0};
    extensions.data = samples::pack_lzw_codes({4, 0, 1, 6, 1, 7, 0, 5}, 2, 3);
    // The code after a clear that is the next free one; and a picture whose data is only a
    // clear and an end code.
    samples::GifRecipe afterClear = extensions;
    afterClear.beforeImage.clear();
    afterClear.data = samples::pack_lzw_codes({4, 1, 2, 4, 6, 3, 6, 1, 1, 5}, 2);
    samples::GifRecipe sparse = afterClear;
    sparse.width = 1200, sparse.height = 900;
    sparse.data = samples::pack_lzw_codes({4, 5}, 2);
    return {
        samples::make_gif(afterClear),
        samples::make_gif(sparse),
        Scene(7, 5, 4, false),
        Scene(9, 11, 16, true),
        Scene(40, 3, 256, false),
        Scene(3, 20, 2, true),
        samples::make_gif(extensions),
    };
}
