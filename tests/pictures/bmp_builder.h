// Small BMP files written the way common programs write them, with every field open to
// change so that a test can make exactly the file it needs.
#pragma once

#include "picture_fixture.h"

struct BmpRecipe {
    int32_t width = 4;
    int32_t height = 3;
    uint16_t bitCount = 8;
    uint32_t compression = BI_RGB;
    uint32_t clrUsed = 0;
    uint32_t headerSize = 40;  // 12 writes an OS/2 core header
    uint32_t tableEntries = ~0u;  // default: what the header implies
    uint32_t gap = 0;  // bytes between the table and the rows
    Bytes pixels = {};  // default: a pattern of stride x height bytes
    Bytes masks = {};   // bit fields written after a 40-byte header or into a longer one
};

inline uint32_t RowStride(int32_t width, int bits) { return ((uint32_t(width) * bits + 31) / 32) * 4; }

// The rows of a recipe: given ones, or a pattern that differs in every byte of a row.
inline Bytes PixelsOf(const BmpRecipe& recipe) {
    if (!recipe.pixels.empty()) return recipe.pixels;
    int32_t rows = recipe.height < 0 ? -recipe.height : recipe.height;
    Bytes pixels(size_t(RowStride(recipe.width, recipe.bitCount)) * rows);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7 + 3);
    return pixels;
}

inline uint32_t TableEntries(const BmpRecipe& recipe) {
    if (recipe.tableEntries != ~0u) return recipe.tableEntries;
    if (recipe.clrUsed) return recipe.clrUsed;
    return recipe.bitCount <= 8 ? 1u << recipe.bitCount : 0;
}

inline Bytes MakeBmp(const BmpRecipe& recipe) {
    bool core = recipe.headerSize == 12;
    uint32_t entries = TableEntries(recipe);
    uint32_t entrySize = core ? 3 : 4;
    uint32_t fieldBytes = recipe.headerSize == 40 ? uint32_t(recipe.masks.size()) : 0;
    Bytes pixels = PixelsOf(recipe);
    uint32_t offBits = 14 + recipe.headerSize + fieldBytes + entries * entrySize + recipe.gap;
    Bytes out(offBits + pixels.size(), 0);
    out[0] = 'B', out[1] = 'M';
    Put32(out, 2, uint32_t(out.size()));
    Put32(out, 10, offBits);
    Put32(out, 14, recipe.headerSize);
    if (core) {
        Put16(out, 18, uint16_t(recipe.width));
        Put16(out, 20, uint16_t(recipe.height));
        Put16(out, 22, 1);
        Put16(out, 24, recipe.bitCount);
    } else {
        Put32(out, 18, uint32_t(recipe.width));
        Put32(out, 22, uint32_t(recipe.height));
        Put16(out, 26, 1);
        Put16(out, 28, recipe.bitCount);
        if (recipe.headerSize >= 40) {
            Put32(out, 30, recipe.compression);
            Put32(out, 34, recipe.compression == BI_RGB ? 0 : uint32_t(pixels.size()));
            Put32(out, 46, recipe.clrUsed);
        }
        if (!recipe.masks.empty()) std::copy(recipe.masks.begin(), recipe.masks.end(), out.begin() + 54);
    }
    size_t table = 14 + recipe.headerSize + fieldBytes;
    for (uint32_t i = 0; i < entries; ++i) {
        out[table + entrySize * i] = uint8_t(i);           // blue
        out[table + entrySize * i + 1] = uint8_t(255 - i); // green
        out[table + entrySize * i + 2] = uint8_t(i * 3);   // red
    }
    std::copy(pixels.begin(), pixels.end(), out.begin() + offBits);
    return out;
}
