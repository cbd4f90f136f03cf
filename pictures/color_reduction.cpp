// Reduction of a 24-bit picture to 256 colours: a histogram on a 5-bit-per-channel grid,
// median-cut boxes over the occupied cells (color_boxes.cpp), each box's weighted mean as
// its palette entry, and Floyd-Steinberg error diffusion while the pixels are mapped.
#include "pictures/color_reduction.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "pictures/color_boxes.h"
#include "pictures/picture.h"

namespace {

constexpr uint32_t kCells = 32768;

inline uint16_t ColourCode(const uint8_t* pixel) {
    return static_cast<uint16_t>((pixel[2] >> 3) | (pixel[1] >> 3) << 5 | (pixel[0] >> 3) << 10);
}

inline int Clamp(int value) { return value < 0 ? 0 : value > 255 ? 255 : value; }

struct Centre8 {
    int16_t channel[3];  // blue, green, red of a palette entry, as stored in a pixel
};

// The nearest-entry search for codes without an entry in the map. Its answer for a code
// never changes while the pixels are mapped, so a search that gives entry 0 (which the map
// cannot tell from "not mapped") is remembered here rather than made again.
struct Nearest {
    BoxCentres centres;
    uint64_t searched[kCells / 64] = {};
};

inline uint8_t Lookup(uint8_t* map, Nearest& nearest, uint16_t code) {
    uint8_t entry = map[code];
    if (entry != 0) return entry;
    uint64_t& word = nearest.searched[code >> 6];
    uint64_t bit = uint64_t(1) << (code & 63);
    if (word & bit) return 0;
    word |= bit;
    return map[code] = static_cast<uint8_t>(NearestEntry(nearest.centres, code));
}

inline uint16_t CodeOf(const int* bgr) {
    return static_cast<uint16_t>((bgr[2] >> 3) | (bgr[1] >> 3) << 5 | (bgr[0] >> 3) << 10);
}

// One stored row that diffuses its errors into the next: columns 1 to width - 2 diffuse,
// the first and the last only map. Only the share for the right neighbour feeds the next
// pixel of the row, so this serial walk keeps just that and writes each pixel's errors to
// `errors` (three per pixel, zero for the columns that diffuse nothing).
void MapDiffusingRow(uint8_t* row, uint8_t* out, int32_t width, uint8_t* map, Nearest& nearest,
                     const Centre8* centres, int16_t* errors) {
    int current[3];
    for (int c = 0; c < 3; ++c) current[c] = row[c], errors[c] = 0;
    out[0] = Lookup(map, nearest, CodeOf(current));
    for (int c = 0; c < 3; ++c) current[c] = row[3 + c];
    for (int32_t x = 1; x < width - 1; ++x) {
        uint8_t entry = Lookup(map, nearest, CodeOf(current));
        out[x] = entry;
        uint8_t* next = row + 3 * (x + 1);
#pragma GCC unroll 3
        for (int c = 0; c < 3; ++c) {
            int16_t error = static_cast<int16_t>(current[c] - centres[entry].channel[c]);
            errors[3 * x + c] = error;
            current[c] = Clamp(next[c] + ((7 * error) >> 4));
            next[c] = static_cast<uint8_t>(current[c]);
        }
    }
    out[width - 1] = Lookup(map, nearest, CodeOf(current));
    for (int c = 0; c < 3; ++c) errors[3 * (width - 1) + c] = 0;
}

// The next stored row's shares of a row's errors. Each byte gets, in this order, the share
// of the pixel below left (1/16), below (5/16) and below right (3/16), each sum limited to
// 0..255 on its own, exactly as the serial walk would add them; a zero error adds nothing.
// `errors` has one zero pixel before and after the row.
void SpreadIntoNextRow(uint8_t* above, const int16_t* errors, int32_t width) {
    const int32_t bytes = 3 * width;
    int32_t k = 0;
    // Eight bytes side by side; sums of a byte and a share fit 16 bits with room to spare.
    const __m128i zero = _mm_setzero_si128(), top = _mm_set1_epi16(255);
    const __m128i five = _mm_set1_epi16(5), three = _mm_set1_epi16(3);
    for (; k + 8 <= bytes; k += 8) {
        __m128i v = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(above + k)), zero);
        __m128i belowLeft = _mm_loadu_si128(reinterpret_cast<const __m128i*>(errors + k - 3));
        __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i*>(errors + k));
        __m128i belowRight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(errors + k + 3));
        v = _mm_min_epi16(_mm_max_epi16(_mm_add_epi16(v, _mm_srai_epi16(belowLeft, 4)), zero), top);
        v = _mm_min_epi16(_mm_max_epi16(_mm_add_epi16(v, _mm_srai_epi16(_mm_mullo_epi16(below, five), 4)), zero), top);
        v = _mm_min_epi16(_mm_max_epi16(_mm_add_epi16(v, _mm_srai_epi16(_mm_mullo_epi16(belowRight, three), 4)), zero), top);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(above + k), _mm_packus_epi16(v, v));
    }
    for (; k < bytes; ++k) {
        int16_t v = above[k];
        v = static_cast<int16_t>(std::clamp<int16_t>(static_cast<int16_t>(v + (errors[k - 3] >> 4)), 0, 255));
        v = static_cast<int16_t>(std::clamp<int16_t>(static_cast<int16_t>(v + ((5 * errors[k]) >> 4)), 0, 255));
        v = static_cast<int16_t>(std::clamp<int16_t>(static_cast<int16_t>(v + ((3 * errors[k + 3]) >> 4)), 0, 255));
        above[k] = static_cast<uint8_t>(v);
    }
}

void MapPlainRow(const uint8_t* row, uint8_t* out, int32_t width, uint8_t* map, Nearest& boxes) {
    for (int32_t x = 0; x < width; ++x, row += 3) {
        int bgr[3] = {row[0], row[1], row[2]};
        out[x] = Lookup(map, boxes, CodeOf(bgr));
    }
}

}  // namespace

int16_t InputWatch::InputAfterRow(int32_t width) {
    if (!window) return 0;
    pixels += uint64_t(width);
    if (pixels < kPixelsPerInputLook) return 0;
    pixels = 0;
    return PollUserInput(window) == 1;
}

int16_t CountColours(const uint8_t* source, uint64_t stride, int32_t width, int32_t height, uint16_t* histogram,
                     InputWatch* watch) {
    // Neighbouring pixels often share a cell; two tables of full counts, one for even and
    // one for odd columns, keep those increments from waiting on each other. Adding them up
    // and stopping at 65535 afterwards gives the counters one-by-one counting would.
    auto* counts = reinterpret_cast<uint32_t*>(AllocLockedBlock(2ull * 4 * kCells));
    if (!counts) {
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* pixel = source + stride * y;
            for (int32_t x = 0; x < width; ++x, pixel += 3) {
                uint16_t& counter = histogram[ColourCode(pixel)];
                counter = static_cast<uint16_t>(counter + (counter != 0xFFFF));
            }
            if (watch && watch->InputAfterRow(width)) return 0;
        }
        return 1;
    }
    std::memset(counts, 0, 2ull * 4 * kCells);
    uint32_t* odd = counts + kCells;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* pixel = source + stride * y;
        int32_t x = 0;
        for (; x + 1 < width; x += 2, pixel += 6) {
            ++counts[ColourCode(pixel)];
            ++odd[ColourCode(pixel + 3)];
        }
        if (x < width) ++counts[ColourCode(pixel)];
        if (watch && watch->InputAfterRow(width)) {
            FreeLockedBlock(reinterpret_cast<uint8_t*>(counts));
            return 0;
        }
    }
    for (uint32_t code = 0; code < kCells; ++code) {
        uint64_t total = uint64_t(histogram[code]) + counts[code] + odd[code];
        histogram[code] = static_cast<uint16_t>(total < 0xFFFF ? total : 0xFFFF);
    }
    FreeLockedBlock(reinterpret_cast<uint8_t*>(counts));
    return 1;
}

int16_t MapPixels(uint8_t* source, uint64_t stride24, uint8_t* output, uint64_t stride8, int32_t width,
                  int32_t height, uint8_t* map, const ColorBox* boxes, InputWatch* watch) {
    // Errors of one row, with a zero pixel on either side.
    auto* errorRow = reinterpret_cast<int16_t*>(AllocLockedBlock(6ull * (uint64_t(width) + 2)));
    if (!errorRow) return 0;
    int16_t* errors = errorRow + 3;
    for (int c = 0; c < 3; ++c) errorRow[c] = 0, errors[3 * width + c] = 0;
    Nearest nearest;
    GatherCentres(boxes, nearest.centres);
    Centre8 centres[256];
    for (int i = 0; i < 256; ++i) {
        centres[i].channel[0] = static_cast<int16_t>(8 * boxes[i].blueCentre);
        centres[i].channel[1] = static_cast<int16_t>(8 * boxes[i].greenCentre);
        centres[i].channel[2] = static_cast<int16_t>(8 * boxes[i].redCentre);
    }
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = source + stride24 * y;
        uint8_t* out = output + stride8 * y;
        if (y < height - 1 && width > 2) {
            MapDiffusingRow(row, out, width, map, nearest, centres, errors);
            SpreadIntoNextRow(row + stride24, errors, width);
        } else {
            MapPlainRow(row, out, width, map, nearest);
        }
        if (watch && watch->InputAfterRow(width)) {
            FreeLockedBlock(reinterpret_cast<uint8_t*>(errorRow));
            return 0;
        }
    }
    FreeLockedBlock(reinterpret_cast<uint8_t*>(errorRow));
    return 1;
}

int16_t ReduceTo256Colors(HWND window) {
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
    InputWatch watch{window};
    if (!CountColours(gPicture.bits, stride24, width, height, histogram, &watch)) {
        FreeLockedBlock(reinterpret_cast<uint8_t*>(histogram));
        FreeLockedBlock(output);
        return 0;
    }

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

    // Box indices fit in a byte: an 8-bit copy of the inverse map stays in the first-level
    // cache while the pixels are mapped.
    uint8_t map[kCells];
    for (uint32_t code = 0; code < kCells; ++code) map[code] = static_cast<uint8_t>(histogram[code]);
    FreeLockedBlock(reinterpret_cast<uint8_t*>(histogram));
    if (!MapPixels(gPicture.bits, stride24, output + 1064, stride8, width, height, map, set.boxes, &watch)) {
        FreeLockedBlock(output);
        return 0;
    }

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
