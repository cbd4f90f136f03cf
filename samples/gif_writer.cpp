// GIF writing: "Graphics Interchange Format, Version 89a", sections 17 to 22 and appendix F.
#include "samples/gif_writer.h"

#include <fstream>
#include <unordered_map>

namespace samples {

// The variables size, limit and nextFree replay the decoder's table while codes are shifted in
// lowest bit first. With minimumCodeSize 2, codes start 3 bits wide, and 4, 1, 5 (clear, a pixel,
// end) pack to 4 + (1 << 3) + (5 << 6) = 0x14C, the bytes 0x4C 0x01.
Bytes pack_lzw_codes(const std::vector<int>& codes, int minimumCodeSize, int subBlockSize) {
    const int clear = 1 << minimumCodeSize, end = clear + 1, firstFree = clear + 2;
    int size = minimumCodeSize + 1, limit = 1 << size, nextFree = firstFree;
    bool afterClear = false;
    Bytes stream;
    uint32_t bits = 0;
    int count = 0;
    for (int code : codes) {
        // Fewer than 8 bits are left over from the previous code, so a code of up to 12 bits fits
        // the 32-bit buffer.
        bits |= uint32_t(code) << count;
        count += size;
        while (count >= 8) {
            stream.push_back(uint8_t(bits));
            bits >>= 8;
            count -= 8;
        }
        // Follow the decoder's table: every code but the first after a clear defines an
        // entry, and the width grows when the table reaches the limit.
        if (code == clear) {
            // The clear code itself went out above at the old width; the reset applies from the
            // next code on.
            size = minimumCodeSize + 1, limit = 1 << size, nextFree = firstFree;
            afterClear = true;
        } else if (code != end) {
            if (afterClear) {
                afterClear = false;
                continue;
            }
            // With minimumCodeSize 2, entries 6 and 7 bring nextFree to the limit 8, so the next
            // code takes 4 bits. At 12 bits nextFree stays at 4096 and the width stops growing.
            if (nextFree < limit) ++nextFree;
            if (nextFree >= limit && size < 12) limit *= 2, ++size;
        }
    }
    if (count > 0) stream.push_back(uint8_t(bits));
    Bytes out;
    // The length of a piece is stored in one byte, so subBlockSize must lie between 1 and 255.
    for (size_t at = 0; at < stream.size(); at += size_t(subBlockSize)) {
        size_t piece = std::min(stream.size() - at, size_t(subBlockSize));
        out.push_back(uint8_t(piece));
        out.insert(out.end(), stream.begin() + long(at), stream.begin() + long(at + piece));
    }
    out.push_back(0);
    return out;
}

// A code goes out only when the next pixel would extend the string matched so far to one not yet
// in the table. Pixels 1, 1, 1 at size 2 give 4, 1, 6, 5: the first pair defines 6, which then
// stands for the last two pixels. Without pixels only clear and end remain.
std::vector<int> compress_lzw(const std::vector<uint8_t>& pixels, int minimumCodeSize) {
    const int clear = 1 << minimumCodeSize, end = clear + 1;
    std::unordered_map<uint32_t, int> table;  // (prefix code << 8 | pixel) -> code
    int nextFree = clear + 2;
    std::vector<int> codes{clear};
    int current = -1;
    for (uint8_t pixel : pixels) {
        if (current < 0) {
            current = pixel;
            continue;
        }
        uint32_t key = uint32_t(current) << 8 | pixel;
        auto found = table.find(key);
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        codes.push_back(current);
        table[key] = nextFree++;
        // Codes have at most 12 bits, so 4095 is the last entry. The string restarts below from a
        // bare pixel, whose code needs no table entry and stays valid after the clear.
        if (nextFree == 4096) {
            codes.push_back(clear);
            table.clear();
            nextFree = clear + 2;
        }
        current = pixel;
    }
    if (current >= 0) codes.push_back(current);
    codes.push_back(end);
    return codes;
}

Bytes make_gif(const GifRecipe& recipe) {
    Bytes out(recipe.signature, recipe.signature + 6);
    auto word = [&](int value) {
        out.push_back(uint8_t(value));
        out.push_back(uint8_t(value >> 8));
    };
    // The size field n stands for 2 << n entries: 16 colours give 3, while 5 colours give 2, a
    // table of 8 whose last three entries are filled with black below.
    int tableBits = 0;
    while ((2 << tableBits) < int(recipe.palette.size())) ++tableBits;
    word(recipe.width), word(recipe.height);
    out.push_back(uint8_t((recipe.palette.empty() ? 0 : 0x80) | 0x70 | tableBits));
    out.push_back(0), out.push_back(0);
    for (int i = 0; i < (2 << tableBits) && !recipe.palette.empty(); ++i) {
        Rgb c = i < int(recipe.palette.size()) ? recipe.palette[size_t(i)] : Rgb{0, 0, 0};
        out.insert(out.end(), {c.red, c.green, c.blue});
    }
    out.insert(out.end(), recipe.beforeImage.begin(), recipe.beforeImage.end());
    out.push_back(0x2C);
    word(0), word(0), word(recipe.width), word(recipe.height);
    // The size bits stay 0, which declares a local table of two entries, six bytes.
    out.push_back(uint8_t((recipe.interlaced ? 0x40 : 0) | (recipe.localTable ? 0x80 : 0)));
    // Two colours whose bytes also read as image data (minimum code size 2, one sub-block
    // of a clear code, a pixel and the end code), so that a reader that overlooked the
    // table would load the file.
    if (recipe.localTable) out.insert(out.end(), {2, 2, 0x4C, 0x01, 0x00, 0x00});
    out.push_back(uint8_t(recipe.minimumCodeSize));
    out.insert(out.end(), recipe.data.begin(), recipe.data.end());
    out.push_back(0x3B);
    return out;
}

Bytes encode_gif(int width, int height, const std::vector<Rgb>& palette,
                 const std::vector<uint8_t>& indices, bool interlaced) {
    GifRecipe recipe;
    recipe.width = width, recipe.height = height, recipe.palette = palette;
    recipe.interlaced = interlaced;
    // GIF has no smaller code size than 2, even for two colours.
    recipe.minimumCodeSize = 2;
    while ((1 << recipe.minimumCodeSize) < int(palette.size())) ++recipe.minimumCodeSize;
    std::vector<uint8_t> stored;
    stored.reserve(indices.size());
    auto copyRow = [&](int y) {
        stored.insert(stored.end(), indices.begin() + long(y) * width, indices.begin() + long(y + 1) * width);
    };
    if (!interlaced) {
        stored = indices;
    } else {
        // Ten rows are stored in the order 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
        const int first[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = first[pass]; y < height; y += step[pass]) copyRow(y);
    }
    recipe.data = pack_lzw_codes(compress_lzw(stored, recipe.minimumCodeSize), recipe.minimumCodeSize);
    return make_gif(recipe);
}

bool write_gif(const std::string& path, int width, int height, const std::vector<Rgb>& palette,
               const std::vector<uint8_t>& indices, bool interlaced) {
    Bytes bytes = encode_gif(width, height, palette, indices, interlaced);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    return bool(file);
}

Bytes make_data_free_gif(int width, int height) {
    GifRecipe recipe;
    recipe.width = width, recipe.height = height;
    recipe.palette = {{0, 0, 0}, {255, 255, 255}};
    recipe.minimumCodeSize = 2;
    recipe.data = pack_lzw_codes({4, 5}, 2);
    return make_gif(recipe);
}

}  // namespace samples
