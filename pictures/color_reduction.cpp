// Reduction of a 24-bit picture to 256 colours: a histogram on a 5-bit-per-channel grid,
// median-cut boxes over the occupied cells (color_boxes.cpp), each box's weighted mean as
// its palette entry, and Floyd-Steinberg error diffusion while the pixels are mapped.
#include "pictures/color_reduction.h"

#include <algorithm>
#include <cstring>

#include "pictures/color_boxes.h"
#include "pictures/picture.h"

namespace {

constexpr uint32_t kCells = 32768;

inline uint16_t ColourCode(const uint8_t* pixel) {
    return static_cast<uint16_t>((pixel[2] >> 3) | (pixel[1] >> 3) << 5 | (pixel[0] >> 3) << 10);
}

inline uint8_t Clamp(int value) { return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value); }

// Adds one channel's error to the right neighbour and the three in the next stored row.
inline void Diffuse(uint8_t* pixel, uint8_t* above, int16_t error) {
    if (error == 0) return;
    pixel[3] = Clamp(pixel[3] + ((7 * error) >> 4));
    above[0] = Clamp(above[0] + ((5 * error) >> 4));
    above[3] = Clamp(above[3] + (error >> 4));
    above[-3] = Clamp(above[-3] + ((3 * error) >> 4));
}

}  // namespace

void CountColours(const uint8_t* source, uint64_t stride, int32_t width, int32_t height, uint16_t* histogram) {
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* pixel = source + stride * y;
        for (int32_t x = 0; x < width; ++x, pixel += 3) {
            uint16_t& counter = histogram[ColourCode(pixel)];
            counter = static_cast<uint16_t>(counter + (counter != 0xFFFF));
        }
    }
}

void MapPixels(uint8_t* source, uint64_t stride24, uint8_t* output, uint64_t stride8, int32_t width,
               int32_t height, uint16_t* map, const ColorBox* boxes) {
    int16_t red8[256], green8[256], blue8[256];
    for (int i = 0; i < 256; ++i) {
        red8[i] = static_cast<int16_t>(8 * boxes[i].redCentre);
        green8[i] = static_cast<int16_t>(8 * boxes[i].greenCentre);
        blue8[i] = static_cast<int16_t>(8 * boxes[i].blueCentre);
    }
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = source + stride24 * y;
        uint8_t* out = output + stride8 * y;
        bool lastRow = y == height - 1;
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* pixel = row + 3 * x;
            uint16_t code = ColourCode(pixel);
            uint16_t entry = map[code];
            if (entry == 0) entry = map[code] = NearestEntry(boxes, code);
            out[x] = static_cast<uint8_t>(entry);
            if (lastRow || x == 0 || x == width - 1) continue;
            uint8_t* above = pixel + stride24;
            Diffuse(pixel + 2, above + 2, static_cast<int16_t>(pixel[2] - red8[entry & 0xFF]));
            Diffuse(pixel + 1, above + 1, static_cast<int16_t>(pixel[1] - green8[entry & 0xFF]));
            Diffuse(pixel, above, static_cast<int16_t>(pixel[0] - blue8[entry & 0xFF]));
        }
    }
}

int16_t ReduceTo256Colors() {
    if (!gPicture.block || !gPicture.header) return 0;
    BITMAPINFOHEADER source;
    std::memcpy(&source, gPicture.header, sizeof source);
    int32_t width = source.biWidth, height = source.biHeight;
    if (source.biBitCount != 24 || width < 1 || height < 1) return 0;
    uint64_t stride8 = (uint64_t(width) + 3) & ~uint64_t(3);
    uint64_t stride24 = (uint64_t(width) * 3 + 3) & ~uint64_t(3);
    uint64_t outputSize = stride8 * uint64_t(height) + 1064;

    uint8_t* output = AllocLockedBlock(outputSize);
    if (!output) return 0;
    BITMAPINFOHEADER header = {};
    header.biSize = 40;
    header.biWidth = source.biWidth;
    header.biHeight = source.biHeight;
    header.biPlanes = source.biPlanes;
    header.biBitCount = 8;
    std::memcpy(output, &header, sizeof header);

    auto* histogram = reinterpret_cast<uint16_t*>(AllocLockedBlock(2 * kCells));
    if (!histogram) {
        FreeLockedBlock(output);
        return 0;
    }
    std::memset(histogram, 0, 2 * kCells);
    CountColours(gPicture.bits, stride24, width, height, histogram);

    uint32_t k = 0;
    for (uint32_t code = 0; code < kCells; ++code) k += histogram[code] != 0;
    uint32_t room = std::max<uint32_t>(k, 256);
    auto* lists = reinterpret_cast<uint16_t*>(AllocLockedBlock(4ull * room));
    if (!lists) {
        FreeLockedBlock(reinterpret_cast<uint8_t*>(histogram));
        FreeLockedBlock(output);
        return 0;
    }
    std::memset(lists, 0, 4ull * room);
    BoxSet set;
    set.codes = lists;
    set.counts = lists + room;
    for (uint32_t code = 0, n = 0; code < kCells; ++code) {
        if (!histogram[code]) continue;
        set.codes[n] = static_cast<uint16_t>(code);
        set.counts[n++] = histogram[code];
    }

    SplitBoxes(set, k);
    for (int i = 0; i < 256; ++i) MeanColor(set, i);
    // Every code outside the list has count 0, so clearing the listed ones leaves an
    // empty inverse map for AssignBoxes to fill.
    for (uint32_t e = 0; e < k; ++e) histogram[set.codes[e]] = 0;
    AssignBoxes(set, histogram);
    uint8_t* table = output + 40;
    for (int i = 0; i < 256; ++i) {
        table[4 * i] = static_cast<uint8_t>(set.boxes[i].blueCentre * 8);
        table[4 * i + 1] = static_cast<uint8_t>(set.boxes[i].greenCentre * 8);
        table[4 * i + 2] = static_cast<uint8_t>(set.boxes[i].redCentre * 8);
        table[4 * i + 3] = 0;
    }
    FreeLockedBlock(reinterpret_cast<uint8_t*>(lists));

    MapPixels(gPicture.bits, stride24, output + 1064, stride8, width, height, histogram, set.boxes);
    FreeLockedBlock(reinterpret_cast<uint8_t*>(histogram));

    ReleasePicture(&gPicture);
    uint8_t* result = AllocLockedBlock(outputSize);
    if (!result) {
        FreeLockedBlock(output);
        return 0;
    }
    std::memcpy(result, output, outputSize);
    FreeLockedBlock(output);
    gPicture.block = GlobalHandle(result);
    gPicture.header = result;
    gPicture.bits = result + 1064;
    return 1;
}
